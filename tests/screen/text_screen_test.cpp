// Cell writers: the kanji clean-up rules, the string walks, the rectangle
// copies and the redirected target.
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "sjis/literal.h"
#include "terminal/headless.h"
#include "terminal/text_vram.h"

namespace {

using namespace screen;

class TextScreen : public ::testing::Test {
 protected:
  // Page 0 is selected because code_at and the writers work on the current target, while several
  // tests look at the planes of page 0 directly.
  void SetUp() override {
    platform::headless::install();
    select_text_page(0);
  }
  static uint16_t word(int col, int row) { return code_at(col, row); }
};

// 亜 is Shift-JIS 88 9F, JIS 30 21: cells 0x2110 and 0x2190.
constexpr uint16_t kAJis = 0x3021;

// The pairs sit at the edges of the ranges. Trail byte 7F is skipped, so 817E and 8180 are
// neighbours (215F, 2160), and trail 9F starts the next JIS row: 819E is 217E, 819F is 2221.
// Whatever is not a valid pair gives 0.
TEST_F(TextScreen, SjisToJis) {
  struct Case {
    uint16_t sjis, jis;
  } cases[] = {
      {0x889F, 0x3021}, {0x8140, 0x2121}, {0x817E, 0x215F}, {0x8180, 0x2160}, {0x819E, 0x217E},
      {0x819F, 0x2221}, {0x82FC, 0x247E}, {0xEAA4, 0x7426}, {0x817F, 0},      {0x813F, 0},
      {0x81FD, 0},      {0xF040, 0},      {0x4141, 0},      {0xA1A1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sjis_to_jis(c.sjis), c.jis) << std::hex << c.sjis;
}

// The cell word has the JIS low byte on top and the high byte less 0x20 below: 0x3021 gives
// 0x2110. The right half is the same word with 0x80 added, 0x2190.
TEST_F(TextScreen, KanjiOccupiesTwoCells) {
  put_cell(10, 5, 0xE1, kAJis);
  EXPECT_EQ(word(10, 5), 0x2110);
  EXPECT_EQ(word(11, 5), 0x2190);
  EXPECT_EQ(attr_at(11, 5), 0xE1);
}

TEST_F(TextScreen, OverwritingEitherHalfBlanksTheOther) {
  put_cell(10, 5, 0xE1, kAJis);
  put_cell(11, 5, 0x41, 'A');  // over the right half
  EXPECT_EQ(word(10, 5), 0x0020);
  EXPECT_EQ(word(11, 5), 'A');
  EXPECT_EQ(attr_at(10, 5), 0xE1);  // the blanked half keeps its attribute

  put_cell(10, 5, 0xE1, kAJis);
  put_cell(10, 5, 0x41, 'A');  // over the left half
  EXPECT_EQ(word(10, 5), 'A');
  EXPECT_EQ(word(11, 5), 0x0020);

  // Cells 11 and 12 now hold a kanji. The next one covers 10 and 11, so the right half left alone
  // in cell 12 has to turn blank.
  put_cell(11, 5, 0xE1, kAJis);
  put_cell(10, 5, 0xE1, kAJis);  // a kanji over the left half of another
  EXPECT_EQ(word(10, 5), 0x2110);
  EXPECT_EQ(word(11, 5), 0x2190);
  EXPECT_EQ(word(12, 5), 0x0020);
}

// Cell (0, 5) directly follows (79, 4) in memory, so a clean-up that looked one word back without
// checking the column would blank half of the kanji above.
TEST_F(TextScreen, ColumnZeroLooksAtNoCellToItsLeft) {
  put_cell(78, 4, 0xE1, kAJis);
  put_cell(0, 5, 0xE1, kAJis);
  put_cell(0, 5, 0xE1, 'B');
  EXPECT_EQ(word(79, 4), 0x2190);  // untouched although it is the cell before
}

TEST_F(TextScreen, OneCellJisRowsAndWrapAtColumn79) {
  // JIS row 0x29 takes a single cell: 0x2941 becomes 0x4109, and the next column stays blank.
  put_cell(3, 1, 0xE1, 0x2941);
  EXPECT_EQ(word(3, 1), 0x4109);
  EXPECT_EQ(word(4, 1), 0x0020);
  // The right half goes to the next word in memory, which is column 0 of the row below.
  put_cell(79, 1, 0xE1, kAJis);
  EXPECT_EQ(word(79, 1), 0x2110);
  EXPECT_EQ(word(0, 2), 0x2190);
}

TEST_F(TextScreen, PutTextWalksPairsAndSingles) {
  put_text(0, 0, 0xE1, "A亜ｱ"_sj);
  EXPECT_EQ(platform::headless::screen_line(0).substr(0, 7), "A亜ｱ");
  // A pair with trail byte 0x7F gives code word 0 in its first column, leaves
  // the second as it was and goes on two columns further.
  put_cell(1, 1, 0xE1, 'x');
  put_cell(2, 1, 0xE1, 'y');
  put_text(0, 1, 0xE1, "Z\x81\x7fQ");
  EXPECT_EQ(word(0, 1), 'Z');
  EXPECT_EQ(word(1, 1), 0);
  EXPECT_EQ(word(2, 1), 'y');
  EXPECT_EQ(word(3, 1), 'Q');
}

// The NUL after the lead byte must end the string and not be taken as a trail byte, or the walk
// would run past the end.
TEST_F(TextScreen, LoneLeadByteEndsTheWalk) {
  put_text(0, 2, 0xE1, "AB\x88");
  EXPECT_EQ(word(1, 2), 'B');
  EXPECT_EQ(word(2, 2), 0x20);
}

TEST_F(TextScreen, PutTextNCutsAtTheLimit) {
  // The limit counts bytes: three hold one whole pair and the lead byte of the second, which is
  // dropped so that no half kanji appears.
  put_text_n(0, 3, 0xE1, "亜亜亜"_sj, 3);
  EXPECT_EQ(platform::headless::screen_line(3).substr(0, 4), "亜 ");
  EXPECT_EQ(word(2, 3), 0x20);
}

TEST_F(TextScreen, PutFieldPadsToWidth) {
  repeat_cell(0, 4, 0xE1, 'x', 10);
  put_field(0, 4, 0x41, "AB", 5);
  EXPECT_EQ(platform::headless::screen_line(4).substr(0, 10), "AB   xxxxx");
  // The width is less than the text, so the padding count would be negative; nothing may be
  // written beyond the two letters.
  put_field(0, 4, 0x41, "AB", 1);
  EXPECT_EQ(platform::headless::screen_line(4).substr(0, 10), "AB   xxxxx");
  // Column 4 is padding, so this shows that the padding takes the field's attribute too.
  EXPECT_EQ(attr_at(4, 4), 0x41);
}

// The calls use another attribute than the row has, so a stray write would show even where the
// character stayed the same.
TEST_F(TextScreen, CountsOfZeroOrLessWriteNothing) {
  repeat_cell(0, 6, 0xE1, 'x', 3);
  clear_cells(0, 6, 0x41, 0);
  repeat_cell(0, 6, 0x41, 'y', -2);
  set_attr_run(0, 6, 0x41, 0);
  EXPECT_EQ(platform::headless::screen_line(6).substr(0, 3), "xxx");
  EXPECT_EQ(attr_at(0, 6), 0xE1);
}

TEST_F(TextScreen, CodeOnlyWritersLeaveAttributes) {
  set_attr_run(0, 7, 0x41, 5);
  put_text_code(0, 7, "abc");
  put_cell_code(3, 7, 'd');
  EXPECT_EQ(platform::headless::screen_line(7).substr(0, 4), "abcd");
  EXPECT_EQ(attr_at(2, 7), 0x41);
}

TEST_F(TextScreen, SaveDrawRestoreGivesBackBothPlanes) {
  put_text(9, 3, 0x61, "漢字テスト"_sj);
  // The whole 2048-word planes are compared, so a write outside the rectangle is noticed as well.
  std::vector<uint16_t> before_code(platform::text_vram().code[0], platform::text_vram().code[0] + 2048);
  std::vector<uint16_t> before_attr(platform::text_vram().attr[0], platform::text_vram().attr[0] + 2048);
  // Both corners belong to the rectangle: columns 8 to 19 are 12 cells and rows 2 to 5 are 4.
  uint16_t codes[12 * 4], attrs[12 * 4];
  save_area(8, 2, 19, 5, codes, attrs);
  fill_area(8, 2, 19, 5, 0x21, '#');
  restore_area(8, 2, 19, 5, codes, attrs);
  EXPECT_EQ(std::vector<uint16_t>(platform::text_vram().code[0], platform::text_vram().code[0] + 2048), before_code);
  EXPECT_EQ(std::vector<uint16_t>(platform::text_vram().attr[0], platform::text_vram().attr[0] + 2048), before_attr);
}

TEST_F(TextScreen, RectangleCopiesUseEightyCellRowsWhateverTheTarget) {
  uint16_t codes[4096] = {}, attrs[4096] = {};
  ScreenTarget saved = screen_target();
  screen_target() = {codes, attrs, 160, 20, 4096};
  put_cell(0, 1, 0xE1, 'Q');  // word 160 of a 160-column target
  uint16_t c[2], a[2];
  save_area(0, 2, 1, 2, c, a);  // row 2 of an 80-column page is word 160
  // The target is global and points at arrays of this function, so it has to be put back before
  // they go out of scope.
  screen_target() = saved;
  EXPECT_EQ(c[0], 'Q');
  EXPECT_EQ(a[0], 0xE1);
}

TEST_F(TextScreen, AtLeastOneRowIsCopied) {
  put_text(0, 9, 0xE1, "ab");
  uint16_t c[2] = {}, a[2] = {};
  // The bottom row lies above the top row, yet row 9 is still copied, so the buffers need room for
  // one row even then.
  save_area(0, 9, 1, 8, c, a);
  EXPECT_EQ(c[0], 'a');
  EXPECT_EQ(c[1], 'b');
}

// Row 25 starts at word 2000 and its five letters fit below 2048. Row 26 would start at 2080,
// which is word 32 of page 1, the cell checked at the end.
TEST_F(TextScreen, WritesPastTheSpareEndAreDropped) {
  put_text(0, 25, 0xE1, "spare");  // lands in the spare end after cell 2000
  EXPECT_EQ(platform::text_vram().code[0][2000], 's');
  put_text(0, 26, 0xE1, "beyond-the-page");  // 2080..: outside the 2048 words
  put_cell(-5, 0, 0xE1, 'x');
  EXPECT_EQ(platform::text_vram().code[1][32], 0x20);  // page 1 untouched
}

// Selecting a page changes where later writes go and copies nothing: the text stays in page 1 and
// page 0 is still blank.
TEST_F(TextScreen, SelectTextPageSwitchesPlanes) {
  select_text_page(1);
  put_text(0, 0, 0xE1, "P1");
  select_text_page(0);
  EXPECT_EQ(platform::text_vram().code[1][0], 'P');
  EXPECT_EQ(platform::text_vram().code[0][0], 0x20);
}

}  // namespace
