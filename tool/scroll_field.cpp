// The menu tool's sideways-scrolling field: a one-line editor over a
// private copy of the text, with the cursor position shown as a counter on
// the code plane elsewhere. Directories, commands and function-key strings
// are edited in it.
//
// A double-byte character arrives as two bytes in a row; when there is no
// room for both, the second is dropped with the first, so that half a kanji
// never lands in the text. Control bytes that no key of the table stands
// for (HOME, CTRL+letters) are not typed into the text.
#include "tool/scroll_field.h"

#include <cstdio>
#include <cstring>

#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/text.h"
#include "tool/zorve_state.h"
#include "ui/work_text.h"

namespace tool {

namespace {

using screen::KeyCode;

struct Field {
  int col, row, width;
  uint8_t attr;
  int counter_col, counter_row;
  ui::WorkText w;
  int s = 0;  // the first byte shown
  bool skip_trail = false;
  bool trail_next = false;  // the last byte typed was a first byte: this one is its second
};

int digits(int v) {
  int d = 1;
  for (; v >= 10; v /= 10) ++d;
  return d;
}

// The caller's text, cut to maxlen bytes without splitting a double-byte
// character.
void start(Field& f, const char* text, int maxlen) {
  char cut[ui::kMaxFieldLength + 1];
  sjis::copy_text(cut, maxlen + 1, text);
  f.w.start(cut, maxlen);
}

// Keeps the cursor inside the shown cells.
void scroll_to_cursor(Field& f) {
  if (f.w.p - f.s >= f.width) f.s = f.w.p - f.width + 1;
  if (f.s > f.w.p) f.s = f.w.p;
}

void draw(Field& f) {
  scroll_to_cursor(f);
  char counter[16];
  std::snprintf(counter, sizeof counter, "%0*d", digits(f.w.maxlen), f.w.p);
  screen::put_text_code(f.counter_col, f.counter_row, counter);
  screen::clear_cells(f.col, f.row, f.attr, f.width);
  screen::put_text_n(f.col, f.row, f.attr, f.w.text + f.s, f.width);
  int x = f.col + f.w.p - f.s;
  screen::set_cursor(x % 80, f.row + x / 80);
}

KeyCode wait_key(ui::IdleRoutine idle, uint16_t* character) {
  KeyCode k = screen::poll_key(character);
  while (k == screen::kNoKey) {
    if (idle) idle();
    k = screen::poll_key(character);
  }
  return k;
}

void type(Field& f, uint8_t b) {
  if (f.skip_trail) {
    f.skip_trail = false;
    return;
  }
  bool insert = insert_mode == 1;
  // A second byte may lie in the first-byte range (書 is 8F 91).
  bool lead = sjis::is_lead_byte(b) && !f.trail_next;
  f.trail_next = false;
  if (lead && !f.w.room_for_pair(insert)) {
    f.skip_trail = true;
    if (insert) screen::beep();  // a full field; overwrite drops silently
    return;
  }
  if (f.w.type_byte(b, insert)) {
    f.trail_next = lead;
  } else {
    screen::beep();
  }
}

bool shift_held() { return (screen::get_shift_state() & 1) != 0; }

// true when the key ends the input.
bool on_left(Field& f) {
  if (shift_held()) {
    f.w.p = 0;
    f.s = 0;
    return false;
  }
  if (f.w.p == 0 || f.w.maxlen == 1) return true;
  f.w.step_left();
  return false;
}

bool on_right(Field& f) {
  int n = f.w.length();
  if (shift_held()) {
    f.w.p = n;
    f.s = n - f.width + 1 > 0 ? n - f.width + 1 : 0;
  } else if (f.w.maxlen == 1) {
    return true;
  } else if (f.w.p < n) {
    f.w.step_right();
  } else {
    screen::beep();
  }
  return false;
}

bool is_function_key(KeyCode k) { return k > 0 && k < 0x80 && std::strchr("STUVWEJPQZ", k) != nullptr; }

// Acts on one key; true when it ends the input.
bool on_key(Field& f, KeyCode k, uint16_t character, char* text) {
  if (k == screen::kPrintable) {
    type(f, static_cast<uint8_t>(character));
    return false;
  }
  f.skip_trail = false;
  f.trail_next = false;
  switch (k) {
    case screen::kKeyLeft: return on_left(f);
    case screen::kKeyRight: return on_right(f);
    case screen::kKeyTab:
    case screen::kKeyDown:
    case screen::kKeyUp:
    case screen::kKeyEscape: return true;
    case screen::kKeyReturn:
      sjis::copy_bytes(text, sizeof f.w.text, f.w.text);
      return true;
    case screen::kKeyClr:
      f.w.clear();
      f.s = 0;
      return false;
    case screen::kKeyIns:
      insert_mode = insert_mode == 1 ? 0 : 1;
      return false;
    case screen::kKeyDel:
      if (!f.w.delete_char()) screen::beep();
      return false;
    default: return is_function_key(k);
  }
}

}  // namespace

KeyCode scroll_field(int col, int row, int maxlen, int width, uint8_t attr, char* text, int counter_col,
                     int counter_row, ui::IdleRoutine idle) {
  if (maxlen > ui::kMaxFieldLength) maxlen = ui::kMaxFieldLength;
  if (maxlen < 1) maxlen = 1;
  Field f{col, row, width < 1 ? 1 : width, attr, counter_col, counter_row, {}};
  start(f, text, maxlen);
  KeyCode k;
  for (;;) {
    draw(f);
    uint16_t character = 0;
    k = wait_key(idle, &character);
    if (on_key(f, k, character, text)) break;
  }
  screen::clear_cells(col, row, attr, f.width);
  screen::put_text_n(col, row, attr, text, f.width);
  return k;
}

}  // namespace tool
