// Text into a window at window-relative positions, clipped at the right
// frame. Writes do not clip against other windows: a covered window is drawn
// over the one above it.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/text_screen.h"
#include "sjis/text.h"
#include "ui/window.h"

namespace ui {

namespace {

// The open window with this id, or the error that refuses it.
int lookup(int id, const Window** w) {
  if (id < 0 || id >= kWindowCount) return kBadWindowId;
  *w = find_window(id);
  return *w ? 0 : kWindowNotOpen;
}

// Cells inside the frame.
int inner_width(const Window& w) { return w.frame.right - w.frame.left - 1; }
// The window row of the bottom frame line.
int frame_bottom_row(const Window& w) { return w.frame.bottom - w.text_row - 1; }
int screen_col(const Window& w, int col) { return w.frame.left + 1 + col; }
int screen_row(const Window& w, int row) { return w.text_row + 1 + row; }

// Columns -1 (the left frame) to the inner width, rows first_row to the
// bottom frame line.
bool position_ok(const Window& w, int col, int row, int first_row) {
  return col >= -1 && col <= inner_width(w) && row >= first_row && row <= frame_bottom_row(w);
}

// Looks up the window and checks the position; 0 lets the write go on.
int check(int id, int col, int row, int first_row, const Window** w) {
  int found = lookup(id, w);
  if (found < 0) return found;
  return position_ok(**w, col, row, first_row) ? 0 : kBadPosition;
}

const char* or_empty(const char* text) { return text ? text : ""; }

}  // namespace

int win_put_text(int id, int col, int row, uint8_t attr, const char* text) {
  const Window* w;
  int checked = check(id, col, row, -1, &w);
  if (checked < 0) return checked;
  screen::put_text_n(screen_col(*w, col), screen_row(*w, row), attr, or_empty(text), inner_width(*w) - col);
  return 0;
}

int win_put_ank(int id, int col, int row, uint8_t attr, const char* text) {
  const Window* w;
  int checked = check(id, col, row, 0, &w);
  if (checked < 0) return checked;
  char cut[81] = {};  // the inner width is at most 78, plus the left frame column
  sjis::copy_bytes(cut, sizeof cut, or_empty(text), inner_width(*w) - col);
  screen::put_ank_text(screen_col(*w, col), screen_row(*w, row), attr, cut);
  return 0;
}

int win_set_attr(int id, int col, int row, uint8_t attr, int n) {
  const Window* w;
  int checked = check(id, col, row, -1, &w);
  if (checked < 0) return checked;
  int room = inner_width(*w) - col;
  screen::set_attr_run(screen_col(*w, col), screen_row(*w, row), attr, n < room ? n : room);
  return 0;
}

int win_put_lines(int id, int col, int row, uint8_t attr, const char* const* lines, int width) {
  const Window* w;
  int found = lookup(id, &w);
  if (found < 0) return found;
  int bottom = w->frame.bottom;
  if (col < 0 || col >= inner_width(*w) || row < 0 || screen_row(*w, row) >= bottom) return kBadPosition;
  if (width > inner_width(*w) - col) width = inner_width(*w) - col;
  int x = screen_col(*w, col);
  for (int i = 0; screen_row(*w, row + i) < bottom; ++i) {
    int y = screen_row(*w, row + i);
    screen::clear_cells(x, y, attr, width);
    screen::put_text_n(x, y, attr, or_empty(lines[i]), width);
  }
  return 0;
}

int win_printf(int id, int col, int row, uint8_t attr, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return win_put_text(id, col, row, attr, text);
}

}  // namespace ui
