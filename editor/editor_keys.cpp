// The editor's keys: typing, the cursor and roll keys, Enter, INS, DEL, the
// line clipboard (f7 cut, f8 copy, f9 paste) and f1 (save), with what the
// key map (F12) says of each.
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
#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "ui/line_editor.h"

namespace editor {

namespace {

// Filled by f7 and f8 and pasted by f9; kept from one editor call to the next.
char g_line_clipboard[kMaxEditorWidth + 1] = {};

const char* current(const EditorSession& s) { return s.lines.text[s.line]; }
int current_length(const EditorSession& s) { return s.lines.length(s.line); }

// Whether the current line with `changed` in its place keeps the size
// count within the maximum, or at least does not make it larger; beeps
// when not.
bool size_allows(const EditorSession& s, const char* changed) {
  int after = s.lines.size_with(s.line, changed);
  if (after <= s.max_size || after <= s.lines.size_count()) return true;
  screen::beep();
  return false;
}

// The current line with the unit typed at the cursor: inserted, or over the
// characters it covers (a byte of a covered double-byte character that the
// unit leaves over becomes a blank). False when it does not fit the width.
bool typed_line(const EditorSession& s, const char* unit, int n, char* out) {
  const char* line = current(s);
  int len = current_length(s);
  if (s.insert ? len + n > s.lines.width : s.column + n > s.lines.width) return false;
  int covered = 0;
  while (!s.insert && covered < n && s.column + covered < len) covered += sjis::pair_length(line, s.column + covered);
  int at = 0;
  auto put = [&](const char* bytes, int k) {
    std::memcpy(out + at, bytes, k);
    at += k;
  };
  put(line, s.column);
  put(unit, n);
  if (covered > n) put("  ", covered - n);
  put(line + s.column + covered, len - s.column - covered);
  out[at] = 0;
  return true;
}

// Types a character of n bytes at the cursor. A full line takes nothing in
// insert mode; typing that would take the size count past the maximum is
// refused with a beep.
void type_unit(EditorSession& s, const char* unit, int n) {
  char changed[kMaxEditorWidth + 3];
  if (!typed_line(s, unit, n, changed)) return;
  if (!size_allows(s, changed)) return;
  s.lines.set_line(s.line, changed);
  s.column += n;
  write_line(s, s.line);
  // Past the last column the cursor goes on at the start of the next line.
  if (s.column == s.lines.width && s.line < s.lines.count - 1) {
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
  if (!s.lines.last_is_empty() || n > s.lines.width ||
      (n > 0 && s.lines.size_with_inserted(s.line, g_line_clipboard) > s.max_size)) {
    return screen::beep();
  }
  s.lines.insert_line(s.line, g_line_clipboard);
  write_lines_from(s, s.line);
}

// Each key, what it does, and what the key map says of it.
struct KeyAction {
  screen::KeyCode key;
  void (*act)(EditorSession&);
  const char* text;
};

constexpr KeyAction kKeys[] = {
    {screen::kKeyLeft, move_left, "1文字左へ（行頭では前の行の末尾へ）"_sj},
    {screen::kKeyRight, move_right, "1文字右へ（行末では次の行へ）"_sj},
    {screen::kKeyUp, move_up, "前の行へ"_sj},
    {screen::kKeyDown, move_down, "次の行へ"_sj},
    {screen::kKeyRollUp, roll_up, "次のページへ"_sj},
    {screen::kKeyRollDown, roll_down, "前のページへ"_sj},
    {screen::kKeyReturn, split_line, "行をカーソルの位置で分ける"_sj},
    {screen::kKeyIns, toggle_insert, "挿入と上書の切り換え"_sj},
    {screen::kKeyDel, delete_at_cursor, "1文字消す（行末では次の行をつなぐ）"_sj},
    {screen::kKeyF7, cut_line, "削除：行を切り取る"_sj},
    {screen::kKeyF8, copy_line, "保存：行を写し取る"_sj},
    {screen::kKeyF9, paste_line, "複写：写し取った行を挿入する"_sj},
    {screen::kKeyF1, save_lines, "ﾌｧｨﾙ：テキストファイルに保存する"_sj},
};

constexpr screen::KeyRows<20> make_key_rows() {
  screen::KeyRows<20> out;
  for (const KeyAction& k : kKeys) {
    out.add_code(k.key, k.text);
    if (k.key == screen::kKeyLeft) out.add(screen::MapKey::ShiftLeft, "行頭へ"_sj);
    if (k.key == screen::kKeyRight) out.add(screen::MapKey::ShiftRight, "行末へ"_sj);
  }
  return out;
}
constexpr screen::KeyRows<20> kKeyRows = make_key_rows();

}  // namespace

std::span<const screen::KeyMapRow> editing_key_rows() { return kKeyRows.span(); }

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
