// The menu tool's sideways-scrolling field, in which directories, commands
// and function-key strings are edited, with the cursor position shown as a
// counter on the code plane elsewhere.
//
// It runs on the same editing core as field_input but is an editor of its
// own: its keys are those of the menu tool's key table (cursor-right moves,
// CLR empties, TAB, the cursor keys, ESC and the function keys end the
// input) where field_input reads fixed codes; it edits with the tool's
// shared insert mode, takes the caller's text cut between characters, and
// types every control byte that its table does not name (HOME, CTRL+A) as
// it is, since commands may hold escape sequences and other control codes.
#include "tool/scroll_field.h"

#include "sjis/text.h"
#include "tool/zorve_state.h"
#include "ui/work_text.h"

namespace tool {

namespace {

using screen::KeyCode;
using ui::EditAction;

constexpr ui::EditKey kScrollKeys[] = {
    {screen::kKeyLeft, EditAction::kLeft},        {screen::kKeyRight, EditAction::kRight},
    {screen::kKeyReturn, EditAction::kReturn},    {screen::kKeyClr, EditAction::kClear},
    {screen::kKeyIns, EditAction::kToggleInsert}, {screen::kKeyDel, EditAction::kDelete},
    {screen::kKeyTab, EditAction::kEnd},          {screen::kKeyDown, EditAction::kEnd},
    {screen::kKeyUp, EditAction::kEnd},           {screen::kKeyEscape, EditAction::kEnd},
};

constexpr ui::EditKeyRows kScrollKeyRows = ui::edit_key_rows(kScrollKeys);

// A control byte that the table leaves to be typed.
bool typed_control(KeyCode k) {
  return k > 0 && k < 0x20 && ui::action_of(kScrollKeys, k, EditAction::kIgnore) == EditAction::kIgnore;
}

bool is_function_key(KeyCode k) {
  for (KeyCode f : screen::kFunctionKeys) {
    if (k == f) return true;
  }
  return false;
}

}  // namespace

KeyCode scroll_field(const ScrollFieldOptions& o) {
  int maxlen = o.maxlen > ui::kMaxFieldLength ? ui::kMaxFieldLength : o.maxlen < 1 ? 1 : o.maxlen;
  ui::FieldArea area{o.col, o.row, o.width < 1 ? 1 : o.width, o.attr, true, o.counter_col, o.counter_row};
  ui::LineEdit e{area, &insert_mode, true};
  e.own_keys = kScrollKeyRows.span();
  e.mode_keys = o.key_map;
  char cut[ui::kMaxFieldLength + 1];
  sjis::copy_text(cut, maxlen + 1, o.text);
  e.start(cut, maxlen, false);
  KeyCode result = 0;
  ui::edit_loop(e, o.idle, o.text, [&](KeyCode k, uint16_t character) {
    if (k == screen::kPrintable) {
      e.type(static_cast<uint8_t>(character), false);
      return false;
    }
    if (typed_control(k)) {
      e.pairs.reset();  // a control byte is never the second byte of a character
      e.type(static_cast<uint8_t>(k), false);
      return false;
    }
    result = k;
    return e.key(ui::action_of(kScrollKeys, k, is_function_key(k) ? EditAction::kEnd : EditAction::kIgnore), o.text,
                 true);
  });
  return result;
}

}  // namespace tool
