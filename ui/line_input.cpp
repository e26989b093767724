// The key loop shared by line_input and field_input. The two differ in their
// key tables, in what a key outside the table does, in the sideways scroll
// with its position counter, and in the exit flags of field_input.
//
// A double-byte character arrives as two printable bytes in a row. When its
// first byte is refused (no room for both bytes, or numeric mode), the
// second is dropped with it, so that half a kanji never lands in the text.
#include "ui/line_input.h"

#include <cstdio>
#include <cstring>

#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/text.h"
#include "ui/window.h"

namespace ui {

namespace {

using screen::KeyCode;

enum class Action { kLeft, kRight, kReturn, kClear, kDelete, kToggle, kEnd, kOther };

struct KeyAction {
  KeyCode key;
  Action action;
};

// line_input: any key not listed ends the input.
constexpr KeyAction kLineKeys[] = {
    {screen::kKeyLeft, Action::kLeft},   {screen::kKeyRight, Action::kRight}, {screen::kKeyReturn, Action::kReturn},
    {screen::kKeyClr, Action::kClear},   {screen::kKeyDel, Action::kDelete},  {screen::kKeyIns, Action::kToggle},
};

// field_input: its own fixed codes; any key not listed goes to the
// terminating-key list.
constexpr KeyAction kFieldKeys[] = {
    {0x08, Action::kLeft},   {0x1D, Action::kLeft},   {0x1C, Action::kRight},
    {0x0B, Action::kClear},  {0x0D, Action::kReturn}, {0x1E, Action::kEnd},
    {0x1F, Action::kEnd},    {screen::kKeyDel, Action::kDelete}, {screen::kKeyIns, Action::kToggle},
};

constexpr int kKeyListLimit = 256;  // entries of a terminating-key list examined

struct Editor {
  // What the caller asked for.
  int col, row;
  int cells;  // cells drawn: maxlen for line_input, width for field_input
  uint8_t attr;
  bool numeric;
  bool keep_empty;
  bool scrolls;    // field_input
  int exit_flags;  // field_input; line_input: 1 when bs_exits
  const KeyCode* keys;
  int counter_col, counter_row;
  IdleRoutine idle;
  char* buffer;
  int16_t* insert;
  // The edit.
  WorkText w;
  int s = 0;  // first byte shown (field_input)
  bool skip_trail = false;
  bool trail_next = false;  // the last byte typed was a first byte: this one is its second
  KeyCode result = 0;
};

int digits(int v) {
  int d = 1;
  for (; v >= 10; v /= 10) ++d;
  return d;
}

void place_cursor(int x, int row) { screen::set_cursor(x % 80, row + x / 80); }

// Keeps the cursor inside the shown cells.
void scroll_to_cursor(Editor& e) {
  if (e.w.p - e.s >= e.cells) e.s = e.w.p - e.cells + 1;
  if (e.w.p < e.s) e.s = e.w.p;
}

void draw(Editor& e) {
  if (e.scrolls) {
    scroll_to_cursor(e);
    char counter[16];
    std::snprintf(counter, sizeof counter, "%0*d", digits(e.w.maxlen), e.w.p);
    screen::put_text_code(e.counter_col, e.counter_row, counter);
  }
  screen::clear_cells(e.col, e.row, e.attr, e.cells);
  screen::put_text_n(e.col, e.row, e.attr, e.w.text + e.s, e.cells);
  place_cursor(e.col + e.w.p - e.s, e.row);
}

KeyCode wait_key(IdleRoutine idle, uint16_t* character) {
  KeyCode k = screen::poll_key(character);
  while (k == screen::kNoKey) {
    if (idle) idle();
    k = screen::poll_key(character);
  }
  return k;
}

Action action_of(const Editor& e, KeyCode k) {
  const KeyAction* table = e.scrolls ? kFieldKeys : kLineKeys;
  int n = e.scrolls ? sizeof kFieldKeys / sizeof kFieldKeys[0] : sizeof kLineKeys / sizeof kLineKeys[0];
  for (int i = 0; i < n; ++i) {
    if (table[i].key == k) return table[i].action;
  }
  return e.scrolls ? Action::kOther : Action::kEnd;
}

bool numeric_allows(const Editor& e, uint8_t b) {
  bool sign = b == '+' || b == '-';
  if (sign) return e.w.p == 0;
  return b >= '0' && b <= '9';
}

// A printable byte; true when it ends the input (the exit flags' signs).
bool on_printable(Editor& e, uint8_t b) {
  if (e.skip_trail) {
    e.skip_trail = false;
    return false;
  }
  if (e.scrolls && e.w.p == 0) {
    if (e.exit_flags >= 2 && (b == '+' || b == '-')) {
      e.result = b;
      return true;
    }
    if (e.exit_flags >= 4 && b >= '0' && b <= '9') e.w.clear();
  }
  bool insert = *e.insert == 1;
  bool refused = e.numeric && !numeric_allows(e, b);
  // A second byte may lie in the first-byte range (書 is 8F 91).
  bool lead = sjis::is_lead_byte(b) && !e.trail_next;
  e.trail_next = false;
  if (!refused && lead && !e.w.room_for_pair(insert)) {
    e.skip_trail = true;
    if (insert) screen::beep();  // a full field; overwrite drops silently
    return false;
  }
  if (refused || !e.w.type_byte(b, insert)) {
    e.skip_trail = lead;
    screen::beep();
  } else {
    e.trail_next = lead;
  }
  return false;
}

bool shift_held() { return (screen::get_shift_state() & 1) != 0; }

bool on_left(Editor& e) {
  if (shift_held()) {
    e.w.p = 0;
    e.s = 0;
  } else if (e.w.maxlen <= 1) {
    return true;
  } else if (e.w.p == 0) {
    if (e.exit_flags != 0) return true;
    screen::beep();
  } else {
    e.w.step_left();
  }
  return false;
}

bool on_right(Editor& e) {
  if (shift_held()) {
    e.w.p = e.w.length();
    if (e.scrolls) e.s = e.w.p - e.cells + 1 > 0 ? e.w.p - e.cells + 1 : 0;
  } else if (e.w.maxlen <= 1) {
    return true;
  } else if (e.w.p < e.w.length()) {
    e.w.step_right();
  } else {
    screen::beep();
  }
  return false;
}

void store(Editor& e) {
  if (e.keep_empty) {
    sjis::copy_bytes(e.buffer, sizeof e.w.text, e.w.text);
  } else if (e.w.p > 0) {
    std::memcpy(e.buffer, e.w.text, e.w.p);
    e.buffer[e.w.p] = 0;
  }
}

// A key of the terminating-key list's kind: ends the input when the list
// holds it or when the list's end is reached within its first 256 entries.
bool ends_by_list(const Editor& e, KeyCode k) {
  if (!e.keys) return false;
  for (int i = 0; i < kKeyListLimit; ++i) {
    if (e.keys[i] == k || e.keys[i] == 0) return true;
  }
  return false;
}

// Acts on one key; true when it ends the input.
bool on_key(Editor& e, KeyCode k, uint16_t character) {
  if (k == screen::kPrintable) return on_printable(e, static_cast<uint8_t>(character));
  e.skip_trail = false;
  e.trail_next = false;
  e.result = k;
  switch (action_of(e, k)) {
    case Action::kLeft:
      return on_left(e);
    case Action::kRight:
      return on_right(e);
    case Action::kReturn:
      store(e);
      return true;
    case Action::kClear:
      e.w.clear();
      e.s = 0;
      return false;
    case Action::kDelete:
      if (!e.w.delete_char()) screen::beep();
      return false;
    case Action::kToggle:
      *e.insert = *e.insert == 1 ? 0 : 1;
      return false;
    case Action::kEnd:
      return true;
    case Action::kOther:
      return ends_by_list(e, k);
  }
  return false;
}

KeyCode run(Editor& e, int maxlen) {
  if (maxlen > kMaxFieldLength) maxlen = kMaxFieldLength;
  if (maxlen < 0) maxlen = 0;
  if (!e.scrolls) e.cells = maxlen;
  if (e.cells < 1 && e.scrolls) e.cells = 1;
  int16_t own_flag = 1;
  if (!e.insert) e.insert = &own_flag;
  e.w.start(e.buffer, maxlen);
  if (!e.keep_empty) {
    e.w.p = e.w.length();
    if (e.scrolls) e.s = e.w.p - e.cells > 0 ? e.w.p - e.cells : 0;
  }
  for (;;) {
    draw(e);
    uint16_t character = 0;
    KeyCode k = wait_key(e.idle, &character);
    if (on_key(e, k, character)) break;
  }
  screen::clear_cells(e.col, e.row, e.attr, e.cells);
  screen::put_text_n(e.col, e.row, e.attr, e.buffer, e.cells);
  return e.result;
}

}  // namespace

KeyCode line_input(int col, int row, int maxlen, uint8_t attr, int mode, char* buffer, int16_t* insert,
                   int keep_empty, int bs_exits, IdleRoutine idle) {
  Editor e{col, row, 0, attr, mode == kNumericMode, keep_empty != 0, false, bs_exits != 0 ? 1 : 0,
           nullptr, 0, 0, idle, buffer, insert, {}};
  return run(e, maxlen);
}

KeyCode field_input(int col, int row, int maxlen, int width, uint8_t attr, int mode, char* buffer,
                    int16_t* insert, int keep_empty, int exit_flags, const KeyCode* keys, int counter_col,
                    int counter_row, IdleRoutine idle) {
  Editor e{col, row, width, attr, mode == kNumericMode, keep_empty != 0, true, exit_flags,
           keys, counter_col, counter_row, idle, buffer, insert, {}};
  return run(e, maxlen);
}

KeyCode win_line_input(int id, int col, int row, int maxlen, uint8_t attr, int mode, char* buffer,
                       int16_t* insert, int keep_empty, int bs_exits, IdleRoutine idle) {
  TextOrigin o = win_text_origin(id);
  return line_input(o.col + col, o.row + row, maxlen, attr, mode, buffer, insert, keep_empty, bs_exits, idle);
}

KeyCode win_field_input(int id, int col, int row, int maxlen, int width, uint8_t attr, int mode, char* buffer,
                        int16_t* insert, int keep_empty, int exit_flags, const KeyCode* keys, int counter_col,
                        int counter_row, IdleRoutine idle) {
  TextOrigin o = win_text_origin(id);
  return field_input(o.col + col, o.row + row, maxlen, width, attr, mode, buffer, insert, keep_empty, exit_flags,
                     keys, o.col + counter_col, o.row + counter_row, idle);
}

}  // namespace ui
