// Windows: frame styles as pictures, the rectangle rules, closing beneath
// other windows, kanji cut by an edge, the text writers' clipping and every
// result code.
#include "ui/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "terminal/text_vram.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"

namespace {

using namespace ui;
using test::picture;

// A copy of one text page, codes and attributes side by side. The defaulted comparison checks both
// planes, so a picture that looks right but has one wrong attribute still fails.
struct Planes {
  std::vector<uint16_t> code, attr;
  bool operator==(const Planes&) const = default;
};

// Reads the planes of page 0 whatever page is selected for drawing; CloseDrawsOnTheTargetItFound
// relies on that to show that work on page 1 leaves page 0 as it was.
Planes snapshot() {
  const platform::TextVram& v = platform::text_vram();
  return {{v.code[0], v.code[0] + platform::kVisibleCells}, {v.attr[0], v.attr[0] + platform::kVisibleCells}};
}

// The cells of `over` inside r laid over `under`.
Planes overlay(Planes under, const Planes& over, const Rect& r) {
  // Both edges are inclusive, as in the rectangles given to win_open, and cells lie 80 to a row:
  // column 5 of row 2 is index 165. `under` is taken by value, so the caller's snapshot can be
  // used again.
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      under.code[row * 80 + col] = over.code[row * 80 + col];
      under.attr[row * 80 + col] = over.attr[row * 80 + col];
    }
  }
  return under;
}

// Adds nothing to the base fixture but a suite name and a common parent for WindowText. Tests may
// leave windows open, since TearDown closes every entry.
class Windows : public test::UiTest {};

TEST_F(Windows, FrameStyles) {
  // The corners are inclusive: 2 to 13 is a frame 12 cells wide, and the picture shows two columns
  // of background on each side. A two-letter title is centred at 2 + (12 - 2) / 2 = column 7.
  // Types 5 and 8 also change column 14 and row 5, one cell beyond the frame, for the shadow.
  struct Case {
    int type, left, top, right, bottom;
    const char* picture;  // columns 0-15 of rows 0-5
  } cases[] = {
      {0, 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb     AB     bb\n"
       "cc            cc\n"
       "dd            dd\n"
       "ee            ee\n"
       "ffffffffffffffff\n"},
      {2, 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb╭────AB────╮bb\n"
       "cc│          │cc\n"
       "dd│          │dd\n"
       "ee╰──────────╯ee\n"
       "ffffffffffffffff\n"},
      {3, 2, 1, 13, 5,
       "aaaaaaaaaaaaaaaa\n"
       "bb┌──────────┐bb\n"
       "cc│    AB    │cc\n"
       "dd│          │dd\n"
       "ee│          │ee\n"
       "ff└──────────┘ff\n"},
      {5, 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb┌────AB────┐ b\n"
       "cc│          │▄c\n"
       "dd│          │ d\n"
       "ee└──────────┘ e\n"
       "ff  ▄▄▄▄▄▄▄▄▄▄▄f\n"},
      {8, 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb╭──────────╮ b\n"
       "cc│    AB    │▄c\n"
       "dd│          │ d\n"
       "ee╰──────────╯ e\n"
       "ff  ▄▄▄▄▄▄▄▄▄▄▄f\n"},
      {9, 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb+----------+bb\n"
       "cc|    AB    |cc\n"
       "dd|          |dd\n"
       "ee+----------+ee\n"
       "ffffffffffffffff\n"},
      {'*', 2, 1, 13, 4,
       "aaaaaaaaaaaaaaaa\n"
       "bb*****AB*****bb\n"
       "cc*          *cc\n"
       "dd*          *dd\n"
       "ee************ee\n"
       "ffffffffffffffff\n"},
  };
  // Each window is closed before the next opens, so entry 0 is free every time. The background is
  // lettered afresh so that one style's leftovers cannot show in the next picture.
  for (const auto& c : cases) {
    test::fill_background();
    int id = win_open(c.type, c.left, c.top, c.right, c.bottom, 0x81, "AB");
    ASSERT_EQ(id, 0) << c.type;
    EXPECT_EQ(picture(0, 0, 15, 5), c.picture) << "type " << c.type;
    EXPECT_EQ(win_close(id), 0);
  }
}

TEST_F(Windows, FrameAttributes) {
  // The id is not kept: with no other window open this is entry 0, as FrameStyles asserts. 0x85 is
  // 0x81 or 0x85 with the reverse bit 0x04 set, so the border given as 0x85 is solid.
  win_open(0, 2, 1, 13, 4, 0x85, "AB");
  EXPECT_EQ(screen::attr_at(2, 2), 0x85);  // the solid border
  EXPECT_EQ(screen::attr_at(3, 2), 0xE1);  // the inside starts white
  EXPECT_EQ(screen::attr_at(7, 1), 0x85);  // title on the top edge
  win_close(0);
  win_open(7, 2, 1, 13, 4, 0x81, "AB");
  EXPECT_EQ(screen::attr_at(3, 2), 0x85);  // title bar reversed
  EXPECT_EQ(screen::attr_at(7, 2), 0x85);
  EXPECT_EQ(screen::attr_at(14, 2), 0x81);  // shadow block beside the top
  EXPECT_EQ(screen::attr_at(14, 3), 0x85);  // reversed blanks below it
  EXPECT_EQ(screen::attr_at(4, 5), 0x85);   // the shadow row
  // Counted from the frame's top edge, not from the top of the screen: the frame starts on row 1
  // and the title bar is on row 2, so text begins on row 3.
  EXPECT_EQ(find_window(0)->text_row, 2);
}

TEST_F(Windows, RectangleRules) {
  // `result` is either the expected error or 0, which stands for any valid id.
  struct Case {
    int type, left, top, right, bottom, result;
  } cases[] = {
      {0, -1, 0, 10, 5, kBadPosition}, {0, 0, -1, 10, 5, kBadPosition}, {0, 70, 0, 80, 5, kBadPosition},
      {0, 0, 20, 10, 25, kBadPosition}, {0, 10, 0, 9, 5, kBadPosition}, {0, 0, 10, 10, 9, kBadPosition},
      {5, 0, 0, 79, 5, kBadPosition},  // the shadow would need column 80
      {5, 0, 0, 78, 24, kBadPosition},  // and row 25
      {5, 0, 5, 10, 4, kBadPosition},   // a frame upside down, shadow or not
      {-1, 0, 0, 10, 5, kBadPosition},  {5, 0, 0, 78, 23, 0}, {0, 0, 0, 79, 24, 0}, {1, 40, 12, 40, 12, 0},
  };
  // One snapshot serves all cases: a refused window must draw nothing, and an accepted one must
  // put everything back when closed.
  Planes before = snapshot();
  for (const auto& c : cases) {
    int id = win_open(c.type, c.left, c.top, c.right, c.bottom, 0xE1, nullptr);
    // Folds every valid id to 0 for the comparison with the table. The upside-down case matters
    // here: bottom 4 plus one shadow row is 5, equal to top, so a check made only after adding the
    // shadow would let it through.
    EXPECT_EQ(id < 0 ? id : 0, c.result) << c.type << " " << c.left << "," << c.top << "," << c.right << ","
                                         << c.bottom;
    if (id >= 0) win_close(id);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Windows, EleventhWindowIsRefused) {
  // Ids are handed out in order from 0, and the overlapping windows step one cell down and right
  // each time.
  for (int i = 0; i < kWindowCount; ++i) EXPECT_EQ(win_open(1, i, i, i + 20, i + 5, 0xE1, ""), i);
  Planes before = snapshot();
  EXPECT_EQ(win_open(1, 0, 0, 10, 5, 0xE1, ""), kAllWindowsInUse);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(win_close(4), 0);
  EXPECT_EQ(win_open(1, 0, 0, 10, 5, 0xE1, ""), 4);  // the lowest free entry
}

TEST_F(Windows, TitleIsCutToTheFrameWidth) {
  char title[] = "ABCDEFGHIJ";
  // Columns 2 to 7 leave six cells, so the title fills the whole top edge and loses its last four
  // letters.
  win_open(0, 2, 1, 7, 3, 0xE1, title);
  EXPECT_EQ(picture(0, 1, 9, 1), "bbABCDEFbb\n");
  EXPECT_STREQ(title, "ABCDEFGHIJ");  // the caller's text is left alone
  win_close(0);
  // Five cells hold two kanji and one byte of the third. That lone lead byte must not reach the
  // screen, so column 6 is blank.
  win_open(0, 2, 1, 6, 3, 0xE1, "漢字漢字"_sj);  // cut after a lead byte
  EXPECT_EQ(picture(0, 1, 8, 1), "bb漢字 bb\n");
}

// The two windows overlap in columns 20 to 30 of rows 5 to 10. Closing the lower one has to
// uncover the background around the upper one without disturbing the upper one itself.
TEST_F(Windows, ClosingBeneathAnotherKeepsItExact) {
  Planes before = snapshot();
  int a = win_open(2, 2, 1, 30, 10, 0xA1, "A");
  win_put_text(a, 0, 0, 0xE1, "window A");
  int b = win_open(5, 20, 5, 50, 15, 0xC1, "B");
  win_put_text(b, 0, 0, 0xE1, "window B");
  Planes with_b = snapshot();
  EXPECT_EQ(win_close(a), 0);
  // `outer` takes in the shadow as well as the frame; otherwise the shadow cells in column 51 and
  // row 16 would be missing from the expected screen.
  EXPECT_EQ(snapshot(), overlay(before, with_b, find_window(b)->outer));
  EXPECT_EQ(picture(0, 1, 23, 6),
            "bbbbbbbbbbbbbbbbbbbbbbbb\n"
            "cccccccccccccccccccccccc\n"
            "dddddddddddddddddddddddd\n"
            "eeeeeeeeeeeeeeeeeeeeeeee\n"
            "ffffffffffffffffffff┌───\n"
            "gggggggggggggggggggg│win\n");
  EXPECT_EQ(win_close(b), 0);
  // The upper window was opened over part of the lower one. Its saved background must have been
  // corrected when the lower one closed, or closing it now would bring back a piece of a window
  // that is gone.
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(window_table().offscreen, nullptr);  // released with the last window
}

TEST_F(Windows, ClosingTheMiddleOfThreeRebuildsTheStack) {
  Planes before = snapshot();
  int a = win_open(1, 0, 0, 20, 8, 0xA1, "");
  int b = win_open(6, 10, 4, 30, 12, 0xC1, "");
  win_put_text(b, 0, 0, 0xE1, "middle");
  // Taken before the third window covers a corner of this one, so it holds the middle window
  // whole. The second half of the test needs that copy.
  Planes with_b = snapshot();
  int c = win_open(0, 15, 6, 40, 14, 0x41, "");
  Planes with_c = snapshot();
  EXPECT_EQ(win_close(b), 0);
  EXPECT_NE(window_table().offscreen, nullptr);  // kept while windows are open
  win_close(c);
  win_close(a);
  EXPECT_EQ(snapshot(), before);
  // Opening the same again and closing the bottom one leaves the others.
  a = win_open(1, 0, 0, 20, 8, 0xA1, "");
  b = win_open(6, 10, 4, 30, 12, 0xC1, "");
  win_put_text(b, 0, 0, 0xE1, "middle");
  c = win_open(0, 15, 6, 40, 14, 0x41, "");
  win_close(a);
  // Laid down in stacking order, middle window first and top window last, so the top one wins
  // where they overlap. The snapshots from the first round still apply because the same calls draw
  // the same cells.
  Planes expected = overlay(overlay(before, with_b, find_window(b)->outer), with_c, find_window(c)->outer);
  EXPECT_EQ(snapshot(), expected);
}

TEST_F(Windows, KanjiCutByAnEdgeIsSavedWhole) {
  // Fills row 2 with kanji that begin on even columns, so an edge on an odd left column or an even
  // right column splits one.
  for (int c = 0; c < 80; c += 2) screen::put_text(c, 2, 0x41, "漢"_sj);
  Planes before = snapshot();
  int id = win_open(1, 5, 1, 8, 4, 0xE1, "");  // left on a right half, right on a left half
  EXPECT_EQ(screen::code_at(4, 2), 0x20);  // the broken halves outside are blanked
  EXPECT_EQ(screen::code_at(9, 2), 0x20);
  // The frame covers 5 to 8, but the kanji it cuts occupy 4-5 and 8-9. The saved area grows by a
  // column on each side so that closing can restore both halves.
  EXPECT_EQ(find_window(id)->save.left, 4);
  EXPECT_EQ(find_window(id)->save.right, 9);
  win_close(id);
  EXPECT_EQ(snapshot(), before);
  // The frame ends at 78 and its shadow takes column 79, so the saved area already reaches the
  // screen's edge and cannot grow further.
  id = win_open(5, 0, 0, 78, 3, 0xE1, "");
  EXPECT_EQ(find_window(id)->save.left, 0);  // nothing to the left of column 0
  EXPECT_EQ(find_window(id)->save.right, 79);
  win_close(id);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Windows, AttributeZeroDrawsNothingButStillRestores) {
  Planes before = snapshot();
  // The window still takes an entry and saves what lies beneath it, which is why text can be
  // written into it and why closing removes that text.
  int id = win_open(3, 10, 5, 30, 10, 0, "unseen");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(win_put_text(id, 0, 0, 0xE1, "written over the background"), 0);
  win_close(id);
  EXPECT_EQ(snapshot(), before);
}

// Opens and closes a small window until the stacking counter has been
// numbered afresh, at most n times.
void cycle_windows(int n, bool until_renumbered = false) {
  for (int i = 0; i < n; ++i) {
    // Each opening moves the counter on, so a value lower than the one read here means the numbers
    // were dealt out again. The small window sits in columns 70 and 71, clear of the windows under
    // test.
    int16_t counter = window_table().counter;
    int c = win_open(0, 70, 20, 71, 21, 0x41, "");
    // A fatal assertion returns from this helper only; the calling test carries on.
    ASSERT_GE(c, 0);
    ASSERT_EQ(win_close(c), 0);
    if (until_renumbered && window_table().counter < counter) return;
  }
}

TEST_F(Windows, StackingOrderSurvivesRenumbering) {
  Planes before = snapshot();
  // The window table outlives a single test, so the counter may start anywhere. Running it to a
  // renumbering first gives the 30000 openings that follow room to finish without another.
  cycle_windows(32767, true);  // whatever earlier tests left, start low
  cycle_windows(30000);
  int a = win_open(0, 0, 0, 20, 6, 0xA1, "");
  int b = win_open(0, 10, 3, 30, 9, 0xC1, "");
  // Both windows now carry high numbers, so the coming renumbering has to give them new ones while
  // keeping their order.
  EXPECT_GT(window_table().window[a].sequence, 29999);
  cycle_windows(32767, true);  // the counter passes 32766 and starts low again
  EXPECT_LT(window_table().counter, 10);
  int d = win_open(0, 15, 5, 35, 12, 0x21, "");
  Planes with_d = snapshot();
  EXPECT_LT(window_table().window[a].sequence, window_table().window[b].sequence);
  EXPECT_LT(window_table().window[b].sequence, window_table().window[d].sequence);
  win_close(a);  // b and d stay as they were, d above b
  // The snapshot with all three windows serves for both layers: inside the middle window's
  // rectangle it shows only that window and the one above it, never the bottom one.
  Planes without_a = overlay(overlay(before, with_d, find_window(b)->outer), with_d, find_window(d)->outer);
  EXPECT_EQ(snapshot(), without_a);
}

TEST_F(Windows, OutOfMemory) {
  Planes before = snapshot();
  // With 0 the first allocation fails, with 1 the second. Either way win_open must back out fully,
  // leaving no entry counted and no cell changed.
  for (int succeed : {0, 1}) {  // the background block, then the content block
    test::fail_allocations_after(succeed);
    EXPECT_EQ(win_open(1, 5, 5, 20, 10, 0xE1, ""), kOutOfMemory);
    test::allow_allocations();
    EXPECT_EQ(window_table().open_count, 0);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Windows, CloseWithoutAnOffscreenCopyStillRebuilds) {
  Planes before = snapshot();
  int a = win_open(2, 2, 1, 30, 10, 0xA1, "A");
  int b = win_open(5, 20, 5, 50, 15, 0xC1, "B");
  Planes with_b = snapshot();
  // Refuses the off-screen copy that closing a covered window asks for. Closing must still succeed
  // and give the same screen as ClosingBeneathAnotherKeepsItExact.
  test::fail_allocations_after(0);
  EXPECT_EQ(win_close(a), 0);
  test::allow_allocations();
  // Shows that the copy really was refused: one window is still open, so a copy that had been made
  // would have been kept.
  EXPECT_EQ(window_table().offscreen, nullptr);
  EXPECT_EQ(screen::screen_target().code_plane, platform::text_vram().code[0]);
  EXPECT_EQ(snapshot(), overlay(before, with_b, find_window(b)->outer));
}

TEST_F(Windows, CloseDrawsOnTheTargetItFound) {
  screen::select_text_page(1);
  Planes page0 = snapshot();
  int a = win_open(1, 0, 0, 10, 5, 0xE1, "");
  int b = win_open(1, 5, 2, 15, 8, 0xE1, "");
  win_close(a);
  // Rebuilding the stack may point drawing elsewhere for a while, so both planes must be back on
  // the page that was selected before the close.
  EXPECT_EQ(screen::screen_target().code_plane, platform::text_vram().code[1]);
  EXPECT_EQ(screen::screen_target().attr_plane, platform::text_vram().attr[1]);
  EXPECT_EQ(screen::code_at(5, 2), 0x98);  // b is on page 1
  win_close(b);
  EXPECT_EQ(snapshot(), page0);  // page 0 never touched
}

TEST_F(Windows, BadIds) {
  int open = win_open(1, 10, 5, 21, 9, 0xE1, "");
  const char* lines[] = {"x", "y", "z"};
  // Two kinds of bad id: outside the table on either side, and inside it but not in use.
  struct Case {
    int id, result;
  } cases[] = {{-1, kBadWindowId}, {kWindowCount, kBadWindowId}, {open + 1, kWindowNotOpen}};
  for (const auto& c : cases) {
    EXPECT_EQ(win_put_text(c.id, 0, 0, 0xE1, "x"), c.result);
    EXPECT_EQ(win_put_ank(c.id, 0, 0, 0xE1, "x"), c.result);
    EXPECT_EQ(win_set_attr(c.id, 0, 0, 0xE1, 1), c.result);
    EXPECT_EQ(win_put_lines(c.id, 0, 0, 0xE1, lines, 3), c.result);
    EXPECT_EQ(win_printf(c.id, 0, 0, 0xE1, "%d", 1), c.result);
    EXPECT_EQ(find_window(c.id), nullptr);
  }
  EXPECT_EQ(win_close(-1), kBadWindowId);
  EXPECT_EQ(win_close(kWindowCount), kBadWindowId);
  // win_close has its own code for an entry that is not open, unlike the writers above, which
  // return kWindowNotOpen. An id outside the table gives the same code everywhere.
  EXPECT_EQ(win_close(open + 1), kCloseNotOpen);
  EXPECT_EQ(win_close(open), 0);
  EXPECT_EQ(win_close(open), kCloseNotOpen);
}

class WindowText : public Windows {
 protected:
  void SetUp() override {
    // The base setup must come first: it installs the machine and letters the background that this
    // window then saves.
    Windows::SetUp();
    id = win_open(1, 10, 5, 21, 9, 0xE1, "");  // inner width 10, rows 0-2
  }
  int id = -1;
};

TEST_F(WindowText, PositionRules) {
  // `put_text` is the expected result for win_set_attr too. Text may start on the frame itself,
  // columns -1 to 10 and rows -1 to 3; win_put_ank differs only in refusing the top edge, row -1.
  struct Case {
    int col, row, put_text, put_ank;
  } cases[] = {
      {-1, 0, 0, 0}, {10, 0, 0, 0}, {11, 0, kBadPosition, kBadPosition}, {-2, 0, kBadPosition, kBadPosition},
      {0, -1, 0, kBadPosition}, {0, 3, 0, 0}, {0, 4, kBadPosition, kBadPosition}, {0, -2, kBadPosition, kBadPosition},
  };
  for (const auto& c : cases) {
    // Empty text and a count of 0 keep the window unchanged, so the cases test the position check
    // alone.
    EXPECT_EQ(win_put_text(id, c.col, c.row, 0xE1, ""), c.put_text) << c.col << "," << c.row;
    EXPECT_EQ(win_set_attr(id, c.col, c.row, 0xE1, 0), c.put_text) << c.col << "," << c.row;
    EXPECT_EQ(win_put_ank(id, c.col, c.row, 0xE1, ""), c.put_ank) << c.col << "," << c.row;
  }
}

TEST_F(WindowText, TextIsClippedAtTheRightFrame) {
  win_put_text(id, -1, 0, 0xE1, "<");
  win_put_text(id, 0, 1, 0xE1, "0123456789ABC");
  // The first kanji takes columns 7 and 8; the second would need 9 and 10, and 10 is the frame, so
  // column 9 stays blank.
  win_put_text(id, 7, 2, 0xE1, "漢字"_sj);  // the second kanji is cut by the limit
  // A start on the right frame is accepted but has no room left, so the frame stays whole.
  win_put_text(id, 10, 0, 0xE1, "nothing");
  win_put_text(id, 0, -1, 0xE1, "top");
  win_put_text(id, 0, 3, 0xE1, "bot");
  EXPECT_EQ(picture(10, 5, 21, 9),
            "┌top───────┐\n"
            "<          │\n"
            "│0123456789│\n"
            "│       漢 │\n"
            "└bot───────┘\n");
}

TEST_F(WindowText, AnkWritesOneCellPerByte) {
  // In Shift-JIS the first two bytes would make one kanji. Here each byte gets its own cell, in
  // columns 8 and 9, and the third would fall on the frame.
  win_put_ank(id, 8, 1, 0xE1, "\x88\x9f\x88");
  EXPECT_EQ(screen::code_at(19, 7), 0x88);
  EXPECT_EQ(screen::code_at(20, 7), 0x9F);
  EXPECT_EQ(screen::code_at(21, 7), screen::kVLine);  // cut at the frame
}

TEST_F(WindowText, SetAttrIsCutAtTheFrame) {
  // Asks for five cells from column 8, but only 8 and 9 lie inside; the frame keeps the attribute
  // it was opened with.
  win_set_attr(id, 8, 1, 0x45, 5);
  EXPECT_EQ(screen::attr_at(19, 7), 0x45);
  EXPECT_EQ(screen::attr_at(20, 7), 0x45);
  EXPECT_EQ(screen::attr_at(21, 7), 0xE1);
  EXPECT_EQ(screen::code_at(19, 7), 0x20);  // codes untouched
}

TEST_F(WindowText, PutLinesFillsToTheLastInsideRow) {
  const char* lines[] = {"ab", nullptr, "cdefghijklmn"};
  win_put_text(id, 0, 1, 0xE1, "xxxxxxxxxx");
  // The count of 20 is larger than the array. Only rows 0 to 2 can be filled, so reading must stop
  // after three pointers. Each row is filled from column 2 to the frame, and a null line counts as
  // blank: it wipes eight of the ten x's and leaves the first two.
  EXPECT_EQ(win_put_lines(id, 2, 0, 0x45, lines, 20), 0);
  EXPECT_EQ(picture(10, 5, 21, 9),
            "┌──────────┐\n"
            "│  ab      │\n"
            "│xx        │\n"
            "│  cdefghij│\n"
            "└──────────┘\n");
  // The blank row was filled with the attribute as well as with spaces.
  EXPECT_EQ(screen::attr_at(20, 7), 0x45);
  struct Case {
    int col, row;
  } refused[] = {{-1, 0}, {10, 0}, {0, -1}, {0, 3}, {0, 20}};
  // Stricter than win_put_text: the start must be inside the frame, columns 0 to 9 and rows 0 to
  // 2.
  for (const auto& c : refused) EXPECT_EQ(win_put_lines(id, c.col, c.row, 0xE1, lines, 5), kBadPosition);
}

TEST_F(WindowText, PrintfFormatsAndCuts) {
  EXPECT_EQ(win_printf(id, 0, 0, 0xE1, "%03d-%s", 7, "ok"), 0);
  // The formatted result is 2004 characters long; the call still returns 0 and shows the ten that
  // fit.
  std::string longer(2000, 'x');
  EXPECT_EQ(win_printf(id, 0, 1, 0xE1, "%s%s", longer.c_str(), "tail"), 0);
  EXPECT_EQ(picture(10, 6, 21, 7),
            "│007-ok    │\n"
            "│xxxxxxxxxx│\n");
}

TEST_F(WindowText, TextOrigin) {
  int t = win_open(3, 30, 10, 50, 15, 0xE1, "T");
  EXPECT_EQ(win_text_origin(id).col, 11);
  EXPECT_EQ(win_text_origin(id).row, 6);
  EXPECT_EQ(win_text_origin(t).col, 31);
  EXPECT_EQ(win_text_origin(t).row, 12);  // below the title bar
  // A bad id gives 0, 0 instead of an error code, whether it is outside the table or merely not
  // open.
  EXPECT_EQ(win_text_origin(-5).col, 0);
  EXPECT_EQ(win_text_origin(9).row, 0);
}

}  // namespace
