// The colour rule and the skeleton main menu.
#include "menufile/menu_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menufile/skeleton_menu.h"
#include "sjis/literal.h"

namespace {

using namespace menufile;

// The table covers both readings of the colour word. With a high byte of 0xFF the low byte is a
// colour number, taken modulo 8 up to 15, so 0x0B gives 3 and 0x10 falls back to 5. With another
// high byte the colour is the top three bits of the low byte, so 0x21 gives 1, and 0x05, where
// those bits are zero, gives 5.
TEST(MenuColour, FromTheFilesColourWord) {
  struct Case {
    uint8_t low, high;
    int code;
  } cases[] = {
      {0xA1, 0x00, 5}, {0x03, 0xFF, 3}, {0x0B, 0xFF, 3}, {0x05, 0x00, 5},  // installer: no attribute
      {0x05, 0xFF, 5}, {0x21, 0x00, 1}, {0xE1, 0x00, 7}, {0x41, 0x12, 2},  // any high byte but 0xFF
      {0x00, 0xFF, 0}, {0x0F, 0xFF, 7}, {0x10, 0xFF, 5}, {0xFF, 0xFF, 5},  // above 15: no colour
      {0x00, 0x00, 5}, {0x07, 0x00, 5},
  };
  // The unary plus turns the bytes into ints, which would otherwise print as characters.
  for (const auto& c : cases) EXPECT_EQ(colour_from_file(c.low, c.high), c.code) << std::hex << +c.high << +c.low;
}

TEST(MenuColour, HighlightIsTheReversedAttribute) {
  // The colour sits in the top three bits above a fixed 5: 5 shifted left by 5 is 0xA0, which
  // makes 0xA5.
  EXPECT_EQ(highlight_of(5), 0xA5);
  EXPECT_EQ(highlight_of(0), 0x05);
  EXPECT_EQ(highlight_of(7), 0xE5);
}

TEST(SkeletonMenu, VersionDirectoryAndColourOnly) {
  // Filling with 0xEE shows both a byte left unset and a write past the end.
  std::vector<uint8_t> out(1300, 0xEE);
  ASSERT_EQ(build_skeleton_menu(out.data(), static_cast<int>(out.size()), "A:\\MENU"), 1242);
  for (int i = 0; i < 1242; ++i) {
    uint8_t expected = 0;
    if (i == 0) expected = 9;
    if (i >= 32 && i < 39) expected = static_cast<uint8_t>("A:\\MENU"[i - 32]);
    if (i == 1239) expected = 5;
    ASSERT_EQ(out[i], expected) << i;
  }
  EXPECT_EQ(out[1242], 0xEE);
  EXPECT_EQ(build_skeleton_menu(out.data(), 1241, "A:\\"), -1);
}

TEST(SkeletonMenu, LongDirectoryIsCutToWholeCharacters) {
  std::string dir = "A:\\";
  while (dir.size() < 100) dir += "漢"_sj;
  std::vector<uint8_t> out(1242);
  build_skeleton_menu(out.data(), 1242, dir.c_str());
  const char* stored = reinterpret_cast<const char*>(out.data() + 32);
  // A 39th kanji would end at byte 81, one more than the 80 the field holds.
  EXPECT_EQ(std::strlen(stored), 79u);  // "A:\" and 38 kanji
  EXPECT_EQ(out[32 + 80], 0);
}

}  // namespace
