// The text buffer slots: their limits and results, drawing into a buffer
// with its own row length while the screen target is put back afterwards,
// and showing a part of a buffer in a window, clipped to both.
#include "editor/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/window.h"

namespace {

using namespace editor;
using test::picture;

class TextBuffers : public test::UiTest {
 protected:
  // The buffer slots outlive a test, so each one is given back here. Freeing a slot that is not in
  // use only returns a code.
  void TearDown() override {
    for (int i = 0; i < kTextBufferCount; ++i) free_text_buffer(i);
    UiTest::TearDown();
  }
};

// Planes are compared by address: the question is whether drawing goes to the same memory again,
// not whether the cells there are equal.
bool same_target(const screen::ScreenTarget& a, const screen::ScreenTarget& b) {
  return a.code_plane == b.code_plane && a.attr_plane == b.attr_plane && a.columns == b.columns &&
         a.rows == b.rows && a.capacity == b.capacity;
}

TEST_F(TextBuffers, Limits) {
  struct Case {
    // The result is a slot number when it is 0 or more, and otherwise an error code. 160 by 100 is
    // the largest size taken, and it gets slot 0 because the refused sizes took none.
    int columns, rows, result;
  } cases[] = {
      {161, 10, kBufferTooLarge}, {10, 101, kBufferTooLarge}, {0, 10, kBufferTooLarge}, {10, 0, kBufferTooLarge},
      {160, 100, 0},
  };
  for (const Case& c : cases) {
    int n = create_text_buffer(c.columns, c.rows);
    EXPECT_EQ(n, c.result) << c.columns << "x" << c.rows;
    // Freed again so that the loop below can expect the slots to be handed out from 0 upwards.
    if (n >= 0) free_text_buffer(n);
  }
  for (int i = 0; i < kTextBufferCount; ++i) EXPECT_EQ(create_text_buffer(5, 5), i);
  EXPECT_EQ(create_text_buffer(5, 5), kNoFreeBuffer);
  EXPECT_EQ(free_text_buffer(3), 0);
  EXPECT_EQ(free_text_buffer(3), kFreeNotInUse);
  // Every slot except 3 is in use at this point, so the refusal shows that 10 is past the end of
  // the table.
  EXPECT_EQ(free_text_buffer(10), kFreeNotInUse);
  EXPECT_EQ(create_text_buffer(5, 5), 3);  // the lowest free slot
  EXPECT_EQ(text_buffer_table().in_use_count, kTextBufferCount);
}

TEST_F(TextBuffers, OutOfMemoryLeavesNothingTaken) {
  // With 0 the first allocation fails, and with 1 the second one does, after the code block has
  // already been obtained. In both cases the slot must stay free.
  for (int succeed : {0, 1}) {  // the code block, then the attribute block fails
    test::fail_allocations_after(succeed);
    EXPECT_EQ(create_text_buffer(80, 25), kBufferOutOfMemory) << succeed;
    test::allow_allocations();
    EXPECT_EQ(text_buffer_table().in_use_count, 0);
  }
  // Slot 0 is handed out, so the two failed calls used up no number.
  EXPECT_EQ(create_text_buffer(80, 25), 0);
}

TEST_F(TextBuffers, NewBufferShowsTheWholeScreenFromItsCorner) {
  int n = create_text_buffer(20, 5);
  const TextBuffer* b = find_text_buffer(n);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->scroll_x, 0);
  EXPECT_EQ(b->scroll_y, 0);
  // The view starts as the 80 by 25 screen and does not depend on the buffer's own size of 20 by
  // 5.
  EXPECT_EQ(b->view_right, 79);
  EXPECT_EQ(b->view_bottom, 24);
  // Both planes start on a 16-byte boundary, so the low four bits of their addresses are 0.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b->code_plane) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b->attr_plane) % 16, 0u);
  EXPECT_EQ(set_buffer_view(n, 12, 10, 71, 19), 0);
  EXPECT_EQ(set_buffer_scroll(n, 3, 2), 0);
  // The pointer from the lookup stays good: it shows the new values without a second call of
  // find_text_buffer.
  EXPECT_EQ(b->view_left, 12);
  EXPECT_EQ(b->view_bottom, 19);
  EXPECT_EQ(b->scroll_x, 3);
  EXPECT_EQ(b->scroll_y, 2);
}

TEST_F(TextBuffers, DrawingUsesTheBuffersRowsAndPutsTheTargetBack) {
  int n = create_text_buffer(20, 5);
  const TextBuffer* b = find_text_buffer(n);
  // Taken before any drawing, because the buffer calls point the screen target at the buffer for a
  // while and have to put it back.
  screen::ScreenTarget before = screen::screen_target();
  std::string screen_before = picture(0, 0, 79, 24);
  EXPECT_EQ(buffer_fill_area(n, 0, 0, 19, 4, 0xE1, '.'), 0);
  EXPECT_EQ(buffer_put_text(n, 3, 1, 0x41, "A漢"_sj), 0);
  EXPECT_EQ(buffer_put_field(n, 0, 2, 0x21, "xy", 4), 0);
  EXPECT_TRUE(same_target(screen::screen_target(), before));
  EXPECT_EQ(picture(0, 0, 79, 24), screen_before);
  // A cell's index is row * 20 + column, so the A at column 3 of row 1 is cell 23 and the kanji
  // after it fills cells 24 and 25.
  EXPECT_EQ(b->code_plane[1 * 20 + 3], 'A');
  EXPECT_EQ(b->attr_plane[1 * 20 + 3], 0x41);
  EXPECT_NE(b->code_plane[1 * 20 + 4] >> 8, 0);  // the kanji's halves
  EXPECT_TRUE(screen::is_right_half(b->code_plane[1 * 20 + 5]));
  // The field is 4 cells wide and its text 2, so cells 42 and 43 become blanks in the field's
  // colour. Cell 44 still has the dot of the fill.
  EXPECT_EQ(b->code_plane[2 * 20 + 3], ' ');  // the field's padding
  EXPECT_EQ(b->attr_plane[2 * 20 + 3], 0x21);
  EXPECT_EQ(b->code_plane[2 * 20 + 4], '.');
  // A kanji in the last cell: its right half falls past the buffer and is dropped.
  EXPECT_EQ(buffer_put_text(n, 19, 4, 0xE1, "漢"_sj), 0);
  // The kanji's left half is in cell 4 * 20 + 19 = 99, the last of the 100, so the other half
  // would have landed here.
  EXPECT_EQ(b->code_plane[100], 0);
  EXPECT_EQ(b->attr_plane[100], 0);
}

// No buffer is made in this test, so 0 and 2 are free slots, while -1 and 10 are not slots at all.
// They get the same answer.
TEST_F(TextBuffers, DrawingIntoABufferNotInUse) {
  EXPECT_EQ(buffer_put_text(0, 0, 0, 0xE1, "x"), kBufferNotInUse);
  EXPECT_EQ(buffer_put_field(-1, 0, 0, 0xE1, "x", 3), kBufferNotInUse);
  EXPECT_EQ(buffer_fill_area(10, 0, 0, 1, 1, 0xE1, 'x'), kBufferNotInUse);
  EXPECT_EQ(set_buffer_scroll(2, 0, 0), kBufferNotInUse);
  EXPECT_EQ(set_buffer_view(2, 0, 0, 1, 1), kBufferNotInUse);
  // Neither window 0 nor buffer 2 exists here, and the answer names the window, so the window is
  // checked first.
  EXPECT_EQ(win_show_buffer(0, 2, 0, 0, 1, 1), ui::kWindowNotOpen);
}

class ShowBuffer : public TextBuffers {
 protected:
  void SetUp() override {
    TextBuffers::SetUp();
    buffer = create_text_buffer(10, 4);
    // No character occurs twice, so a cell on the screen tells which buffer cell it was copied
    // from.
    const char* rows[] = {"0123456789", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ!#$%"};
    for (int r = 0; r < 4; ++r) buffer_put_text(buffer, 0, r, 0x21, rows[r]);
    window = ui::win_open(1, 2, 1, 9, 5, 0xE1, "");  // inside: columns 3-8, rows 2-4
  }
  int buffer = -1;
  int window = -1;
};

TEST_F(ShowBuffer, CopiesFromTheScrollPosition) {
  // The scroll position is the buffer cell that lands in the top left corner of the area shown.
  // Column 2 of row 1 is the C, and it appears at window column 1, which is screen column 4.
  set_buffer_scroll(buffer, 2, 1);
  EXPECT_EQ(win_show_buffer(window, buffer, 1, 0, 4, 1), 0);
  EXPECT_EQ(picture(1, 0, 10, 6),
            "aaaaaaaaaa\n"
            "b┌──────┐b\n"
            "c│ CDEF │c\n"
            "d│ MNOP │d\n"
            "e│      │e\n"
            "f└──────┘f\n"
            "gggggggggg\n");
  // A copied cell brings its own attribute along, and the cell beside it keeps the window's.
  EXPECT_EQ(platform::headless::attribute_at(4, 2), 0x21);
  EXPECT_EQ(platform::headless::attribute_at(3, 2), 0xE1);
}

TEST_F(ShowBuffer, ClipsToTheBufferAndTheFrame) {
  set_buffer_scroll(buffer, 6, 2);
  // Window rows -1 to 4 and columns -1 to 9: only the frame and the inside
  // take cells, and only buffer cells (6-9, 2-3) are copied.
  EXPECT_EQ(win_show_buffer(window, buffer, -1, -1, 9, 4), 0);
  EXPECT_EQ(picture(1, 0, 10, 6),
            "aaaaaaaaaa\n"
            "bQRST───┐b\n"
            "c!#$%   │c\n"
            "d│      │d\n"
            "e│      │e\n"
            "f└──────┘f\n"
            "gggggggggg\n");
}

TEST_F(ShowBuffer, Refusals) {
  EXPECT_EQ(win_show_buffer(10, buffer, 0, 0, 1, 1), ui::kBadWindowId);
  EXPECT_EQ(win_show_buffer(-1, buffer, 0, 0, 1, 1), ui::kBadWindowId);
  // The fixture opened one window and made one buffer, so the numbers after them are valid but
  // unused.
  EXPECT_EQ(win_show_buffer(window + 1, buffer, 0, 0, 1, 1), ui::kWindowNotOpen);
  EXPECT_EQ(win_show_buffer(window, buffer + 1, 0, 0, 1, 1), kShowBufferNotInUse);
}

}  // namespace
