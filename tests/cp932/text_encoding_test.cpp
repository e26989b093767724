// Telling UTF-8 files from Shift-JIS ones, and UTF-8 converted byte by byte.
#include "cp932/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "sjis/literal.h"

namespace {

// Checks the encoding guess and the streaming UTF-8 converter against tables of byte strings. Both
// keep state between calls, so the helpers pass the input in pieces: guess feeds chunks of a
// chosen size and then asks for the verdict, while convert hands over single bytes and must call
// finish at the end.
bool guess(const std::string& bytes, size_t piece) {
  platform::TextEncodingGuess g;
  for (size_t at = 0; at < bytes.size(); at += piece) g.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
  return g.is_utf8();
}

TEST(TextEncodingGuess, Table) {
  struct Case {
    const char* what;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"empty", "", false},
      {"ASCII alone", "%%MENU%%\r\nTitle\r\nitem\x01" "cmd\r\n", false},
      {"a byte-order mark", "\xEF\xBB\xBF" "ASCII\r\n", true},
      {"a byte-order mark before malformed UTF-8", "\xEF\xBB\xBF\xFF\r\n", true},
      {"UTF-8 Japanese", "%%MENU%%\r\nメニュー\r\n付\x01" "CMD\r\n", true},
      {"UTF-8 that also reads as Shift-JIS", "メニュー", true},
      {"UTF-8 with a character Shift-JIS lacks", "日本語 😀\r\n", true},
      {"Shift-JIS Japanese", "%%MENU%%\r\n"_sj + std::string("メニュー\r\n付\x01" "CMD\r\n"_sj), false},
      {"Shift-JIS half-width pairs that read as UTF-8 Greek", "\xCE\xB1\xCE\xB2\r\n", false},
      {"Shift-JIS that reads as UTF-8 without codes", "\xC3\xA2\r\n", false},  // ﾃ｢ or â
      {"UTF-8 cut inside a character", "メニュ\xE3\x83", false},
      {"a stray continuation byte", "abc\x80", false},
      {"an overlong form", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
  };
  for (const Case& c : cases) {
    // A piece longer than the text feeds it in one call; pieces of one byte split every multi-byte
    // character, and the verdict must not change.
    EXPECT_EQ(guess(c.bytes, c.bytes.size() + 1), c.utf8) << c.what;
    EXPECT_EQ(guess(c.bytes, 1), c.utf8) << c.what << ", byte by byte";
  }
}

std::string convert(const std::string& utf8, int* replaced) {
  platform::Utf8Converter converter('?');
  std::string out;
  char bytes[3];
  // One call may yield nothing, while a character is incomplete, or more than one byte: after E3
  // 81, an 'A' yields "?A".
  for (char c : utf8) out.append(bytes, static_cast<size_t>(converter.take(static_cast<uint8_t>(c), bytes)));
  // A character cut short at the end shows up only here, as in "x\xE6\x97", so the replacement
  // count is read afterwards.
  out.append(bytes, static_cast<size_t>(converter.finish(bytes)));
  *replaced = converter.replaced();
  return out;
}

TEST(Utf8Converter, Table) {
  struct Case {
    std::string utf8;
    std::string stored;
    int replaced;
  } cases[] = {
      {"a付\x01" "b", "a\x95\x74\x01" "b", 0},
      {"髙橋", "\xEE\xE0\x8B\xB4", 0},  // the codes the screen takes
      {"〜ｱ", "\x81\x60\xB1", 0},
      {"😀!", "?!", 1},
      {"\xE3\x81" "A", "?A", 1},        // broken off: the byte counts anew
      {"\xE3\xFF", "??", 2},
      {"\x80\xC0", "??", 2},
      {"x\xE6\x97", "x?", 1},          // cut short at the end
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a count that was never set would show.
    int replaced = -1;
    EXPECT_EQ(convert(c.utf8, &replaced), c.stored) << c.utf8;
    EXPECT_EQ(replaced, c.replaced) << c.utf8;
  }
}

}  // namespace
