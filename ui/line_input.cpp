// line_input and field_input over the editing core. They differ in their key
// tables, in what a key outside the table does, in the sideways scroll with
// its position counter, and in the exits of field_input.
#include "ui/line_input.h"

#include "ui/window.h"

namespace ui {

namespace {

using screen::KeyCode;

constexpr EditKey kLineKeys[] = {
    {screen::kKeyLeft, EditAction::kLeft},     {screen::kKeyRight, EditAction::kRight},
    {screen::kKeyReturn, EditAction::kReturn}, {screen::kKeyClr, EditAction::kClear},
    {screen::kKeyDel, EditAction::kDelete},    {screen::kKeyIns, EditAction::kToggleInsert},
};

// field_input's own fixed codes, whatever the key table in force.
constexpr EditKey kFieldKeys[] = {
    {0x08, EditAction::kLeft},
    {0x1D, EditAction::kLeft},
    {0x1C, EditAction::kRight},
    {0x0B, EditAction::kClear},
    {0x0D, EditAction::kReturn},
    {0x1E, EditAction::kEnd},
    {0x1F, EditAction::kEnd},
    {screen::kKeyDel, EditAction::kDelete},
    {screen::kKeyIns, EditAction::kToggleInsert},
};

constexpr EditKeyRows kLineKeyRows = edit_key_rows(kLineKeys);
constexpr EditKeyRows kFieldKeyRows = edit_key_rows(kFieldKeys);

constexpr int kKeyListLimit = 256;  // entries of a terminating-key list examined

bool is_sign(uint8_t b) { return b == '+' || b == '-'; }
bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

bool numeric_refuses(const LineEdit& e, bool numeric, uint8_t b) {
  if (!numeric) return false;
  return is_sign(b) ? e.w.p != 0 : !is_digit(b);
}

// A key of the terminating-key list's kind: ends the input when the list
// holds it or when the list's end is reached within its first 256 entries.
bool ends_by_list(const KeyCode* keys, KeyCode k) {
  if (!keys) return false;
  for (int i = 0; i < kKeyListLimit; ++i) {
    if (keys[i] == k || keys[i] == 0) return true;
  }
  return false;
}

int cut_maxlen(int maxlen) { return maxlen > kMaxFieldLength ? kMaxFieldLength : maxlen < 0 ? 0 : maxlen; }

}  // namespace

KeyCode line_input(const LineInputOptions& o) {
  int maxlen = cut_maxlen(o.maxlen);
  int16_t own_flag = 1;
  LineEdit e{{o.col, o.row, maxlen, o.attr}, o.insert ? o.insert : &own_flag, o.bs_exits};
  e.own_keys = kLineKeyRows.span();
  e.mode_keys = o.key_map;
  e.start(o.buffer, maxlen, !o.keep_empty);
  KeyCode result = 0;
  edit_loop(e, o.idle, o.buffer, [&](KeyCode k, uint16_t character) {
    if (k == screen::kPrintable) {
      uint8_t b = static_cast<uint8_t>(character);
      e.type(b, numeric_refuses(e, o.numeric, b));
      return false;
    }
    result = k;
    return e.key(action_of(kLineKeys, k, EditAction::kEnd), o.buffer, o.keep_empty);
  });
  return result;
}

KeyCode field_input(const FieldInputOptions& o) {
  int maxlen = cut_maxlen(o.maxlen);
  int16_t own_flag = 1;
  FieldArea area{o.col, o.row, o.width < 1 ? 1 : o.width, o.attr, true, o.counter_col, o.counter_row};
  LineEdit e{area, o.insert ? o.insert : &own_flag, o.exits != FieldExits::kLeftBeeps};
  e.own_keys = kFieldKeyRows.span();
  e.mode_keys = o.key_map;
  e.start(o.buffer, maxlen, !o.keep_empty);
  KeyCode result = 0;
  edit_loop(e, o.idle, o.buffer, [&](KeyCode k, uint16_t character) {
    if (k == screen::kPrintable) {
      uint8_t b = static_cast<uint8_t>(character);
      if (!e.pairs.dropping() && e.w.p == 0) {
        if (o.exits >= FieldExits::kSignEnds && is_sign(b)) {
          result = b;
          return true;
        }
        if (o.exits >= FieldExits::kDigitEmpties && is_digit(b)) e.w.clear();
      }
      e.type(b, numeric_refuses(e, o.numeric, b));
      return false;
    }
    result = k;
    EditAction a = action_of(kFieldKeys, k, EditAction::kIgnore);
    return e.key(a, o.buffer, o.keep_empty) || (a == EditAction::kIgnore && ends_by_list(o.keys, k));
  });
  return result;
}

KeyCode win_line_input(int id, LineInputOptions o) {
  TextOrigin origin = win_text_origin(id);
  o.col += origin.col;
  o.row += origin.row;
  return line_input(o);
}

KeyCode win_field_input(int id, FieldInputOptions o) {
  TextOrigin origin = win_text_origin(id);
  o.col += origin.col;
  o.row += origin.row;
  o.counter_col += origin.col;
  o.counter_row += origin.row;
  return field_input(o);
}

}  // namespace ui
