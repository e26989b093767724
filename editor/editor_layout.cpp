// What the editor's window shows: the marks on the top frame line (title,
// mode, size), the help text on the bottom one, the "LINE" heading and the
// ruler, the line numbers beside a rule column, and the text area, which is
// a window onto the text buffer.
//
// Window columns: 0-2 the line number, 3 the rule, 4 onwards the text. Row 0
// holds the heading and the ruler; rows 1 to visible_rows the lines.
#include <cstdio>
#include <cstring>

#include "editor/editor_session.h"
#include "editor/text_buffer.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "ui/window.h"

namespace editor {

namespace {

constexpr int kTextColumn = 4;  // window column of the first text cell
constexpr int kLabelCells = 3;
constexpr int kRulerLength = 160;

uint8_t reversed(const EditorSession& s) { return s.attr | screen::kReverse; }
uint8_t underlined(const EditorSession& s) { return s.attr | screen::kUnderline; }
// r - l of the window rectangle.
int span(const EditorSession& s) { return s.frame.right - s.frame.left; }
int text_length(const char* t) { return t ? static_cast<int>(std::strlen(t)) : 0; }

int digits(int v) {
  int d = 1;
  for (; v >= 10 || v <= -10; v /= 10) ++d;
  return d;
}

// "----+----1" for each ten columns up to 100 (the tens digit, 0 for 100),
// then "====+====1" to "====+====6".
const char* ruler() {
  static char text[kRulerLength + 1] = {};
  if (text[0]) return text;
  for (int tens = 1; tens <= kRulerLength / 10; ++tens) {
    char* t = text + (tens - 1) * 10;
    char dash = tens <= 10 ? '-' : '=';
    std::memset(t, dash, 9);
    t[4] = '+';
    t[9] = static_cast<char>('0' + tens % 10);
  }
  return text;
}

// "001" to "050".
const char* label(int line) {
  static char labels[kMaxEditorLines][4] = {};
  if (!labels[0][0]) {
    for (int i = 0; i < kMaxEditorLines; ++i) std::snprintf(labels[i], sizeof labels[i], "%03d", i + 1);
  }
  return labels[line];
}

void draw_size_mark(EditorSession& s) {
  int d = digits(s.max_size);
  s.shown_size = s.lines.size_count();
  ui::win_printf(s.window, span(s) - 2 * d - 9, -1, reversed(s), "SIZE[%*d/%*d]", d, s.shown_size, d, s.max_size);
}

// The ruler from the horizontal scroll position, no longer than a line.
void draw_ruler(const EditorSession& s) {
  char shown[kRulerLength + 1] = {};
  int n = s.lines.width - s.scroll_x;
  if (n > 0) std::memcpy(shown, ruler() + s.scroll_x, n);
  ui::win_put_text(s.window, kTextColumn, 0, underlined(s), shown);
}

void draw_labels(const EditorSession& s) {
  const char* rows[25] = {};
  for (int i = 0; i < s.visible_rows && s.scroll_y + i < s.lines.count; ++i) rows[i] = label(s.scroll_y + i);
  ui::win_put_lines(s.window, 0, 1, s.attr, rows, kLabelCells);
}

// The current line's number in reverse.
void highlight_label(EditorSession& s) {
  int row = 1 + s.line - s.scroll_y;
  if (s.lit_label_row == row) return;
  if (s.lit_label_row >= 0) ui::win_set_attr(s.window, 0, s.lit_label_row, s.attr, kLabelCells);
  ui::win_set_attr(s.window, 0, row, reversed(s), kLabelCells);
  s.lit_label_row = row;
}

// The ruler cell above the cursor in reverse.
void highlight_ruler_cell(EditorSession& s) {
  int col = kTextColumn + s.column - s.scroll_x;
  if (s.lit_ruler_col == col) return;
  if (s.lit_ruler_col >= 0) ui::win_set_attr(s.window, s.lit_ruler_col, 0, underlined(s), 1);
  ui::win_set_attr(s.window, col, 0, underlined(s) | screen::kReverse, 1);
  s.lit_ruler_col = col;
}

// Keeps the current line and the cursor column inside the text area.
void follow_cursor(EditorSession& s) {
  if (s.line - s.scroll_y > s.visible_rows - 1) s.scroll_y = s.line - (s.visible_rows - 1);
  if (s.line < s.scroll_y) s.scroll_y = s.line;
  if (s.column - s.scroll_x > s.text_width - 1) s.scroll_x = s.column - (s.text_width - 1);
  if (s.column < s.scroll_x) s.scroll_x = s.column;
}

// The cursor column: at most the line's length, never past the last
// column, and never between the two bytes of a character.
void limit_column(EditorSession& s) {
  const char* t = s.lines.text[s.line];
  int last = s.lines.width - 1;
  int len = s.lines.length(s.line);
  if (s.column > len) s.column = len;
  if (s.column > last) s.column = last;
  s.column = sjis::pair_start_at(t, s.column);
}

void show_text(EditorSession& s) {
  set_buffer_scroll(s.buffer, s.scroll_x, s.scroll_y);
  win_show_buffer(s.window, s.buffer, kTextColumn, 1, kTextColumn + s.text_width - 1, s.visible_rows);
  s.shown_scroll_x = s.scroll_x;
  s.shown_scroll_y = s.scroll_y;
  s.text_changed = false;
}

void place_cursor(const EditorSession& s) {
  const TextBuffer* b = find_text_buffer(s.buffer);
  screen::console_text(screen::kCursorOn);
  screen::set_cursor(b->view_left + s.column - s.scroll_x, b->view_top + s.line - s.scroll_y);
}

}  // namespace

void draw_layout(EditorSession& s) {
  uint8_t rev = reversed(s);
  ui::win_put_text(s.window, span(s) - text_length(s.title) - 27, -1, rev, s.title);
  ui::win_printf(s.window, span(s) - 1 - 24, -1, rev, "［%s］"_sj, "挿入"_sj);
  draw_size_mark(s);
  ui::win_put_text(s.window, (span(s) - 1 - text_length(s.help)) / 2, s.frame.bottom - s.frame.top - 1, rev, s.help);
  ui::win_put_text(s.window, 0, 0, underlined(s), "LINE");
  for (int r = 1; r <= s.visible_rows; ++r) ui::win_put_ank(s.window, kLabelCells, r, s.attr, "\x96");
}

void draw_mode_name(const EditorSession& s) {
  ui::win_put_text(s.window, span(s) - 1 - 22, -1, reversed(s), s.insert ? "挿入"_sj : "上書"_sj);
}

void refresh(EditorSession& s) {
  limit_column(s);
  follow_cursor(s);
  if (s.scroll_y != s.shown_scroll_y) {
    draw_labels(s);
    s.lit_label_row = -1;
  }
  if (s.scroll_x != s.shown_scroll_x) {
    draw_ruler(s);
    s.lit_ruler_col = -1;
  }
  if (s.text_changed || s.scroll_x != s.shown_scroll_x || s.scroll_y != s.shown_scroll_y) show_text(s);
  if (s.lines.size_count() != s.shown_size) draw_size_mark(s);
  highlight_label(s);
  highlight_ruler_cell(s);
  place_cursor(s);
}

void write_line(EditorSession& s, int line) {
  buffer_put_field(s.buffer, 0, line, kTextAttr, s.lines.text[line], s.lines.width);
  s.text_changed = true;
}

void write_lines_from(EditorSession& s, int line) {
  for (int i = line; i < s.lines.count; ++i) write_line(s, i);
}

}  // namespace editor
