// The Shift-JIS byte rules: the two character measures, character starts,
// and bounded copies and builders that never pass the field, always close
// with a NUL and never keep half a double-byte character.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sjis/literal.h"
#include "sjis/text.h"

namespace {

TEST(CopyText, WholeCharactersIntoTheField) {
  struct Case {
    std::string src;
    int capacity;
    int n;  // bytes of src that may be copied
    std::string want;
  } cases[] = {
      {"MENU", 8, INT_MAX, "MENU"},
      {"MENU.MNU", 5, INT_MAX, "MENU"},               // the field's last byte is the NUL
      {"メニュー"_sj, 8, INT_MAX, "メニュ"_sj},       // 7 bytes of room: three and a half characters
      {"Aメニュー"_sj, 5, INT_MAX, "Aメ"_sj},
      {"メニュー"_sj, 9, INT_MAX, "メニュー"_sj},
      {"メニュー"_sj, 20, 3, "メ"_sj},                // the fourth byte, a second half, is beyond n
      {"AB表"_sj, 20, 3, "AB"},
      {"AB", 20, 1, "A"},
      {"AB\0CD", 20, 5, "AB"},                        // stops at the NUL
      {"\x81", 20, INT_MAX, "\x81"},                  // a lone lead byte at the end stays itself
      {"ABC", 1, INT_MAX, ""},
  };
  for (const Case& c : cases) {
    char out[32];
    std::memset(out, '#', sizeof out);
    int n = sjis::copy_text(out, c.capacity, c.src.c_str(), c.n);
    EXPECT_EQ(std::string(out), c.want) << c.src << " " << c.capacity;
    EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.src;
    EXPECT_EQ(out[c.capacity], '#') << "wrote past the field: " << c.src;
  }
}

TEST(CopyText, InPlaceAndIntoNothing) {
  char text[16];
  std::strcpy(text, "ABメニュー"_sj);
  EXPECT_EQ(sjis::copy_text(text, 6, text), 4);
  EXPECT_STREQ(text, "ABメ"_sj);
  char untouched = '#';
  EXPECT_EQ(sjis::copy_text(&untouched, 0, "A"), 0);
  EXPECT_EQ(untouched, '#');
}

}  // namespace

namespace {

// The two measures side by side: stored texts give a lead byte whatever
// follows it; the editors ask for a trail byte, so a lead byte before a
// blank or at the end stays one character.
TEST(CharacterRules, StoredTextsAndEditorsMeasure) {
  struct Case {
    const char* text;
    int i;
    size_t stored;  // char_length
    int edited;     // pair_length
  } cases[] = {
      {"漢A"_sj, 0, 2, 2}, {"A漢"_sj, 0, 1, 1}, {"\x81 ", 0, 2, 1},
      {"\x81", 0, 1, 1},   {"\x81\x7F", 0, 2, 1}, {"\xE0\xFC", 0, 2, 2},
      {"\xA1\x81", 0, 1, 1},  // half-width katakana is one byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sjis::char_length(c.text, c.i), c.stored) << c.text;
    EXPECT_EQ(sjis::pair_length(c.text, c.i), c.edited) << c.text;
    EXPECT_EQ(sjis::pair_length(std::string_view(c.text), c.i), static_cast<size_t>(c.edited)) << c.text;
  }
  // A counted text ends a pair at its size, not at a NUL.
  EXPECT_EQ(sjis::pair_length(std::string_view("\x88\x9F", 1), 0), 1u);
}

TEST(CharacterRules, StartsAreFoundFromTheTextsStart) {
  // 書 is 8F 91: its second byte is itself a lead byte.
  std::string t = "A書書B"_sj;
  EXPECT_EQ(sjis::pair_start_at(t.c_str(), 2), 1);  // the second byte of the first 書
  EXPECT_EQ(sjis::pair_start_at(t.c_str(), 3), 3);
  EXPECT_EQ(sjis::pair_start_at(t.c_str(), 4), 3);
  EXPECT_EQ(sjis::pair_start_at(t.c_str(), 9), 9);  // past the end
  EXPECT_EQ(sjis::pair_start_before(t.c_str(), 5), 3);
  EXPECT_EQ(sjis::pair_start_before(t.c_str(), 3), 1);
  EXPECT_EQ(sjis::pair_start_before(t.c_str(), 0), 0);
  EXPECT_TRUE(sjis::ends_with_backslash("A:\\", 3));
  EXPECT_FALSE(sjis::ends_with_backslash("A:\\表"_sj, 5));  // 表 is 95 5C
  EXPECT_FALSE(sjis::ends_with_backslash("", 0));
}

TEST(TextBuilder, AppendsWholeCharactersWhileThereIsRoom) {
  struct Case {
    int capacity;
    std::vector<std::string> pieces;
    std::string want;
    bool fits;
  } cases[] = {
      {16, {"A:", "\\", "MENU"}, "A:\\MENU", true},
      {8, {"A:", "\\", "MENU"}, "A:\\MENU", true},    // seven bytes and the NUL
      {7, {"A:", "\\", "MENU"}, "A:\\MEN", false},
      {6, {"AB", "漢字"_sj}, "AB漢"_sj, false},        // the second kanji would pass the room
      {4, {"AB", "漢"_sj, "C"}, "AB", false},          // nothing after a piece that was cut
      {1, {"A"}, "", false},
  };
  for (const Case& c : cases) {
    char out[32];
    std::memset(out, '#', sizeof out);
    sjis::TextBuilder b(out, c.capacity);
    for (const std::string& p : c.pieces) b.append(p.c_str());
    EXPECT_EQ(std::string(out), c.want) << c.capacity;
    EXPECT_EQ(b.fits(), c.fits) << c.capacity;
    EXPECT_EQ(b.length(), static_cast<int>(c.want.size()));
    EXPECT_EQ(out[c.capacity], '#') << "wrote past the buffer";
  }
  // Going on after a text already there, a byte and a counted piece.
  char path[8] = "A:";
  sjis::TextBuilder joined(path, sizeof path, 2);
  joined.append_byte('\\').append("MENU.MNU", 4);
  EXPECT_STREQ(path, "A:\\MENU");
  EXPECT_TRUE(joined.fits());
  joined.append_byte('X');
  EXPECT_FALSE(joined.fits());
  EXPECT_STREQ(path, "A:\\MENU");
}

TEST(CopyBytes, ByteByByteIntoTheField) {
  char out[8];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(sjis::copy_bytes(out, 4, "漢字"_sj), 3);  // one cell a byte: the half stays
  EXPECT_EQ(std::string(out), std::string("漢字"_sj).substr(0, 3));
  EXPECT_EQ(out[4], '#');
  EXPECT_EQ(sjis::copy_bytes(out, 8, "ABCDEF", 2), 2);
  EXPECT_STREQ(out, "AB");
}

}  // namespace
