// Showing a part of a text buffer in a window: each window row gets one run
// of cell words from one buffer row, copied as they are (no kanji clean-up:
// the buffer's rows already hold whole characters).
#include <algorithm>

#include "editor/text_buffer.h"
#include "screen/text_screen.h"
#include "ui/window.h"

namespace editor {

namespace {

// A window-relative rectangle of columns and rows, inclusive.
struct Span {
  int col0, row0, col1, row1;
};

// The part of the asked rectangle that lies inside the window's frame and
// whose source cells lie inside the buffer.
Span clip(const ui::Window& w, const TextBuffer& b, Span s) {
  int last_col = w.frame.right - w.frame.left - 1;  // the right frame column
  int last_row = w.frame.bottom - w.text_row - 1;   // the bottom frame row
  Span c{std::max(s.col0, -1), std::max(s.row0, -1), std::min(s.col1, last_col), std::min(s.row1, last_row)};
  // Source cell of window cell (col, row): (scroll_x + col - col0, scroll_y + row - row0).
  c.col0 = std::max(c.col0, s.col0 - b.scroll_x);
  c.row0 = std::max(c.row0, s.row0 - b.scroll_y);
  c.col1 = std::min(c.col1, s.col0 + b.columns - 1 - b.scroll_x);
  c.row1 = std::min(c.row1, s.row0 + b.rows - 1 - b.scroll_y);
  return c;
}

}  // namespace

int win_show_buffer(int id, int number, int col0, int row0, int col1, int row1) {
  if (id < 0 || id >= ui::kWindowCount) return ui::kBadWindowId;
  const ui::Window* w = ui::find_window(id);
  if (!w) return ui::kWindowNotOpen;
  const TextBuffer* b = find_text_buffer(number);
  if (!b) return kShowBufferNotInUse;
  Span asked{col0, row0, col1, row1};
  Span c = clip(*w, *b, asked);
  int left = w->frame.left + 1;
  int top = w->text_row + 1;
  for (int row = c.row0; row <= c.row1 && c.col0 <= c.col1; ++row) {
    int source = (b->scroll_y + row - row0) * b->columns + b->scroll_x + c.col0 - col0;
    screen::restore_area(left + c.col0, top + row, left + c.col1, top + row, b->code_plane + source,
                         b->attr_plane + source);
  }
  return 0;
}

}  // namespace editor
