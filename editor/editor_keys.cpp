// The editor's keys: typing, the cursor and roll keys, Enter, INS, DEL, the
// line clipboard (f7 cut, f8 copy, f9 paste) and f1 (save).
//
// A change rewrites in the text buffer only the lines it touched: typing and
// removing a character the current line, inserting, deleting, splitting and
// joining the lines from the cursor line down. Moving and rolling rewrite
// nothing; refresh() then shows the buffer from its new position.
//
// A double-byte character is typed as one unit when its second byte
// arrives, so that it is never refused or wrapped half-way.
#include <cstring>

#include "editor/editor_session.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "sjis/text.h"
#include "ui/line_editor.h"

namespace editor {

namespace {

// Filled by f7 and f8 and pasted by f9; kept from one editor call to the next.
char g_line_clipboard[kMaxEditorWidth + 1] = {};

const char* current(const EditorSession& s) { return s.lines.text[s.line]; }
int current_length(const EditorSession& s) { return s.lines.length(s.line); }

// Overwrite mode: the unit replaces the characters it covers; a byte of a
// covered double-byte character that the unit leaves over becomes a blank.
// False when it is refused.
bool overwrite(EditorSession& s, const char* unit, int n) {
  EditorLines& lines = s.lines;
  int len = current_length(s);
  if (s.column + n > lines.width) return false;
  int covered = 0;
  while (covered < n && s.column + covered < len) covered += sjis::pair_length(current(s), s.column + covered);
  int new_length = n > covered ? len - covered + n : len;
  if (new_length > len && lines.size_with(s.line, new_length) > s.max_size) {
    screen::beep();
    return false;
  }
  lines.remove_bytes(s.line, s.column, covered);
  lines.insert_bytes(s.line, s.column, unit, n);
  if (covered > n) lines.insert_bytes(s.line, s.column + n, "  ", covered - n);
  return true;
}

// Types a character of n bytes at the cursor.
void type_unit(EditorSession& s, const char* unit, int n) {
  EditorLines& lines = s.lines;
  int len = current_length(s);
  if (s.insert) {
    if (len + n > lines.width) return;  // a full line takes nothing
    if (lines.size_with(s.line, len + n) > s.max_size) return screen::beep();
    lines.insert_bytes(s.line, s.column, unit, n);
  } else if (!overwrite(s, unit, n)) {
    return;
  }
  s.column += n;
  write_line(s, s.line);
  // Past the last column the cursor goes on at the start of the next line.
  if (s.column == lines.width && s.line < lines.count - 1) {
    ++s.line;
    s.column = 0;
  }
}

void type_byte(EditorSession& s, uint8_t b) {
  switch (s.typed.next(b)) {
    case ui::TypedPairs::Byte::kLead: return;  // typed with its second byte
    case ui::TypedPairs::Byte::kTrail: {
      char pair[2] = {static_cast<char>(s.typed.lead()), static_cast<char>(b)};
      return type_unit(s, pair, 2);
    }
    case ui::TypedPairs::Byte::kSingle:
    case ui::TypedPairs::Byte::kDroppedTrail: {
      char single = static_cast<char>(b);
      return type_unit(s, &single, 1);
    }
  }
}

void move_left(EditorSession& s) {
  if (screen::shift_held()) {
    s.column = 0;
  } else if (s.column > 0) {
    s.column = sjis::pair_start_before(current(s), s.column);
  } else if (s.line > 0) {
    --s.line;
    s.column = current_length(s);  // refresh() keeps it inside the line
  }
}

void move_right(EditorSession& s) {
  int len = current_length(s);
  if (screen::shift_held()) {
    s.column = len;
    return;
  }
  int last = sjis::pair_start_at(current(s), len < s.lines.width - 1 ? len : s.lines.width - 1);
  if (s.column < last) {
    s.column += sjis::pair_length(current(s), s.column);
  } else if (s.line < s.lines.count - 1) {
    ++s.line;
    s.column = 0;
  }
}

void move_up(EditorSession& s) {
  if (s.line > 0) --s.line;
}

void move_down(EditorSession& s) {
  if (s.line < s.lines.count - 1) ++s.line;
}

void roll_up(EditorSession& s) {
  int last_scroll = s.lines.count - s.visible_rows;
  s.scroll_y += s.visible_rows;
  s.line += s.visible_rows;
  if (s.line > s.lines.count - 1) s.line = s.lines.count - 1;
  if (s.scroll_y > last_scroll) s.scroll_y = last_scroll > 0 ? last_scroll : 0;
}

void roll_down(EditorSession& s) {
  s.scroll_y -= s.visible_rows;
  s.line -= s.visible_rows;
  if (s.scroll_y < 0) s.scroll_y = 0;
  if (s.line < 0) s.line = 0;
}

// Enter: the text from the cursor on becomes the next line; the cursor
// goes down with it and keeps its column as far as that line is long.
void split_line(EditorSession& s) {
  if (!s.lines.last_is_empty()) return screen::beep();
  if (s.line == s.lines.count - 1) return;  // the empty last line has nothing to split
  s.lines.split(s.line, s.column);
  write_lines_from(s, s.line);
  ++s.line;
}

void toggle_insert(EditorSession& s) {
  s.insert = !s.insert;
  draw_mode_name(s);
}

// DEL: an empty line goes; inside the text the character at the cursor
// goes; at the end of a line the next line is joined to it.
void delete_at_cursor(EditorSession& s) {
  int len = current_length(s);
  if (len == 0) {
    s.lines.delete_line(s.line);
    write_lines_from(s, s.line);
  } else if (s.column < len) {
    s.lines.remove_bytes(s.line, s.column, sjis::pair_length(current(s), s.column));
    write_line(s, s.line);
  } else if (s.line < s.lines.count - 1) {
    s.lines.join_next(s.line);
    write_lines_from(s, s.line);
  }
}

void copy_line(EditorSession& s) { std::memcpy(g_line_clipboard, current(s), sizeof g_line_clipboard); }

void cut_line(EditorSession& s) {
  copy_line(s);
  s.lines.delete_line(s.line);
  write_lines_from(s, s.line);
}

// f9: the clipboard goes in as a new line at the cursor line. Refused when
// the last line is not empty, when the size count would pass the maximum,
// or when the clipboard holds a line longer than these lines may be.
void paste_line(EditorSession& s) {
  int n = static_cast<int>(std::strlen(g_line_clipboard));
  if (!s.lines.last_is_empty() || n > s.lines.width || s.lines.size_with_inserted(n) > s.max_size) {
    return screen::beep();
  }
  s.lines.insert_line(s.line, g_line_clipboard);
  write_lines_from(s, s.line);
}

struct KeyAction {
  screen::KeyCode key;
  void (*act)(EditorSession&);
};

constexpr KeyAction kKeys[] = {
    {screen::kKeyLeft, move_left},       {screen::kKeyRight, move_right},
    {screen::kKeyUp, move_up},           {screen::kKeyDown, move_down},
    {screen::kKeyRollUp, roll_up},       {screen::kKeyRollDown, roll_down},
    {screen::kKeyReturn, split_line},    {screen::kKeyIns, toggle_insert},
    {screen::kKeyDel, delete_at_cursor}, {screen::kKeyF7, cut_line},
    {screen::kKeyF8, copy_line},         {screen::kKeyF9, paste_line},
    {screen::kKeyF1, save_lines},
};

}  // namespace

void handle_key(EditorSession& s, screen::KeyCode key, uint8_t byte) {
  if (key == screen::kPrintable) return type_byte(s, byte);
  s.typed.reset();  // a first byte without its second is not typed
  if (key == s.exit_key) {
    s.done = true;
    s.give_back = true;
    return;
  }
  if (key == screen::kKeyEscape) {
    s.done = true;
    return;
  }
  for (const KeyAction& k : kKeys) {
    if (k.key == key) return k.act(s);
  }
}

}  // namespace editor
