// The one-line editing core: the steps every one-line editor takes the same
// way, whatever its key table.
#include "ui/line_editor.h"

#include <cstdio>
#include <cstring>

#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace ui {

namespace {

// Starts at 1 so that 0 still takes one digit; 512 gives 3, and a cursor at 7 then shows as 007.
int digits(int v) {
  int d = 1;
  for (; v >= 10; v /= 10) ++d;
  return d;
}

// x may run past column 79: x 85 becomes column 5 of the next row.
void place_cursor(int x, int row) { screen::set_cursor(x % 80, row + x / 80); }

// Keeps the cursor inside the shown cells.
void scroll_to_cursor(LineEdit& e) {
  // With 10 cells, s 0 and the cursor at 10, s becomes 1 and the cursor stands in the last cell.
  if (e.w.p - e.s >= e.area.cells) e.s = e.w.p - e.area.cells + 1;
  if (e.w.p < e.s) e.s = e.w.p;
}

// True ends the input. SHIFT is tested first, so a jump to the start never does.
bool on_left(LineEdit& e) {
  if (screen::shift_held()) {
    e.w.p = 0;
    e.s = 0;
  } else if (e.w.maxlen <= 1) {
    return true;
  } else if (e.w.p == 0) {
    if (e.left_at_start_ends) return true;
    screen::beep();
  } else {
    e.w.step_left();
  }
  return false;
}

void store(const LineEdit& e, char* buffer, bool whole) {
  if (whole) {
    sjis::copy_bytes(buffer, sizeof e.w.text, e.w.text);
  } else if (e.w.p > 0) {
    // Text from the cursor on is left out: ABCDE with the cursor at 3 stores ABC.
    std::memcpy(buffer, e.w.text, e.w.p);
    buffer[e.w.p] = 0;
  }
}

bool on_right(LineEdit& e) {
  if (screen::shift_held()) {
    e.w.p = e.w.length();
    if (e.area.scrolls) e.s = e.w.p - e.area.cells + 1 > 0 ? e.w.p - e.area.cells + 1 : 0;
  } else if (e.w.maxlen <= 1) {
    return true;
  } else if (e.w.p < e.w.length()) {
    e.w.step_right();
  } else {
    screen::beep();
  }
  return false;
}

}  // namespace

TypedPairs::Byte TypedPairs::next(uint8_t b) {
  // The pending states come before the lead-byte test, since a second byte may itself look like a
  // first one.
  if (drop_) {
    drop_ = false;
    return Byte::kDroppedTrail;
  }
  if (trail_next_) {
    trail_next_ = false;
    return Byte::kTrail;
  }
  if (!sjis::is_lead_byte(b)) return Byte::kSingle;
  trail_next_ = true;
  lead_ = b;
  return Byte::kLead;
}

void TypedPairs::drop_trail() {
  // next() has just set this flag for the refused first byte; left set, it would make the byte
  // after the dropped one count as a second byte.
  trail_next_ = false;
  drop_ = true;
}

void TypedPairs::reset() {
  trail_next_ = false;
  drop_ = false;
}

// The first match wins. line_input passes kEnd as otherwise, field_input kIgnore, which it then
// checks against its caller's key list.
EditAction action_of(std::span<const EditKey> table, screen::KeyCode key, EditAction otherwise) {
  for (const EditKey& k : table) {
    if (k.key == key) return k.action;
  }
  return otherwise;
}

void LineEdit::start(const char* text, int maxlen, bool cursor_at_end) {
  w.start(text, maxlen);
  if (!cursor_at_end) return;
  w.p = w.length();
  if (area.scrolls) s = w.p - area.cells > 0 ? w.p - area.cells : 0;
}

void LineEdit::draw() {
  if (area.scrolls) {
    // Must come before the drawing below, which takes both the text and the cursor cell from s.
    scroll_to_cursor(*this);
    char counter[16];
    std::snprintf(counter, sizeof counter, "%0*d", digits(w.maxlen), w.p);
    screen::put_text_code(area.counter_col, area.counter_row, counter);
  }
  screen::clear_cells(area.col, area.row, area.attr, area.cells);
  screen::put_text_n(area.col, area.row, area.attr, w.text + s, area.cells);
  place_cursor(area.col + w.p - s, area.row);
}

void LineEdit::type(uint8_t b, bool refused) {
  // Runs even for a refused byte, so the pairing stays in step with what is typed.
  TypedPairs::Byte kind = pairs.next(b);
  if (kind == TypedPairs::Byte::kDroppedTrail) return;
  bool in_insert = *insert == 1;
  bool lead = kind == TypedPairs::Byte::kLead;
  if (!refused && lead && !w.room_for_pair(in_insert)) {
    pairs.drop_trail();
    if (in_insert) screen::beep();  // a full field; overwrite drops silently
    return;
  }
  if (refused || !w.type_byte(b, in_insert)) {
    // A refused double-byte character thus beeps once, its second byte being swallowed silently.
    if (lead) pairs.drop_trail();
    screen::beep();
  }
}

bool LineEdit::key(EditAction a, char* buffer, bool whole) {
  pairs.reset();
  switch (a) {
    case EditAction::kLeft: return on_left(*this);
    case EditAction::kRight: return on_right(*this);
    case EditAction::kReturn:
      store(*this, buffer, whole);
      return true;
    case EditAction::kClear:
      w.clear();
      s = 0;
      return false;
    case EditAction::kDelete:
      if (!w.delete_char()) screen::beep();
      return false;
    case EditAction::kToggleInsert:
      *insert = *insert == 1 ? 0 : 1;
      return false;
    // Nothing is stored, so edit_loop's closing show() puts the caller's old text back on the
    // screen.
    case EditAction::kEnd: return true;
    case EditAction::kIgnore: return false;
  }
  return false;
}

screen::KeyMap LineEdit::key_map() const {
  if (!mode_keys) return {"入力欄"_sj, {own_keys, {}, {}}};
  return {mode_keys->title, {mode_keys->rows, mode_keys->shared, own_keys}};
}

void LineEdit::show(const char* buffer) const {
  screen::clear_cells(area.col, area.row, area.attr, area.cells);
  // Starts at the buffer's first byte whatever s is, so a scrolled field ends showing its
  // beginning.
  screen::put_text_n(area.col, area.row, area.attr, buffer, area.cells);
}

}  // namespace ui
