// Bounded copies of Shift-JIS texts: never past the field, always a closing
// NUL, never half a double-byte character, in place too.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "dos/sjis_text.h"
#include "sjis/literal.h"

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
    int n = dos::copy_text(out, c.capacity, c.src.c_str(), c.n);
    EXPECT_EQ(std::string(out), c.want) << c.src << " " << c.capacity;
    EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.src;
    EXPECT_EQ(out[c.capacity], '#') << "wrote past the field: " << c.src;
  }
}

TEST(CopyText, InPlaceAndIntoNothing) {
  char text[16];
  std::strcpy(text, "ABメニュー"_sj);
  EXPECT_EQ(dos::copy_text(text, 6, text), 4);
  EXPECT_STREQ(text, "ABメ"_sj);
  char untouched = '#';
  EXPECT_EQ(dos::copy_text(&untouched, 0, "A"), 0);
  EXPECT_EQ(untouched, '#');
}

}  // namespace
