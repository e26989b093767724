// The one-line editors. line_input shows the whole field (wrapping onto the
// next row past column 79) and hands every function or cursor key that it
// does not handle back to its caller; field_input shows `width` cells of a
// longer text that scrolls sideways and prints the cursor position
// elsewhere. Both run on the editing core of ui/line_editor.h and differ in
// their key tables.
//
// The caller's buffer changes only when Return ends the input; the insert
// flag (1 insert, 0 overwrite) is the caller's and INS changes it in place.
// The idle routine, if any, runs each time a poll finds no key waiting.
// While the field waits, the key map (F12) shows its editing keys and the
// mode keys that the caller gives (key_map), if any.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"
#include "ui/line_editor.h"

namespace ui {

// What ends a field_input besides its keys; each level also does what the
// levels below it do.
enum class FieldExits : int {
  kLeftBeeps = 0,     // cursor-left at position 0 beeps
  kLeftEnds = 1,      // cursor-left at position 0 ends the input
  kSignEnds = 2,      // "+" or "-" typed at position 0 ends it and is returned
  kDigitEmpties = 4,  // a digit typed at position 0 empties the field first
};

// keep_empty true: the cursor starts at 0 and Return stores the whole text,
// also an empty one; false: the cursor starts at the end and Return stores
// the bytes before the cursor, nothing when it is at 0. numeric: digits,
// and "+" or "-" only at position 0. maxlen is cut to 512; the buffer holds
// at least maxlen + 1 bytes (or its own text, if that is longer). A null
// insert flag is a private one, in insert mode.
struct LineInputOptions {
  int col = 0;
  int row = 0;
  int maxlen = 0;
  uint8_t attr = 0;
  bool numeric = false;
  char* buffer = nullptr;
  int16_t* insert = nullptr;
  bool keep_empty = true;
  bool bs_exits = false;  // cursor-left at position 0 ends the input
  IdleRoutine idle = nullptr;
  const screen::ModeKeys* key_map = nullptr;
};

// keys: a 0-terminated list (or null); with a list, a key that the editor
// does not handle ends the input when the list holds it or when its end is
// reached within its first 256 entries; without one such a key is ignored.
struct FieldInputOptions {
  int col = 0;
  int row = 0;
  int maxlen = 0;
  int width = 0;
  uint8_t attr = 0;
  bool numeric = false;
  char* buffer = nullptr;
  int16_t* insert = nullptr;
  bool keep_empty = true;
  FieldExits exits = FieldExits::kLeftBeeps;
  const screen::KeyCode* keys = nullptr;
  int counter_col = 0;
  int counter_row = 0;
  IdleRoutine idle = nullptr;
  const screen::ModeKeys* key_map = nullptr;
};

// The key that ended the input (field_input: or the "+" or "-" typed).
screen::KeyCode line_input(const LineInputOptions& o);
screen::KeyCode field_input(const FieldInputOptions& o);

// The same at window-relative positions (the counter's too) of an open
// window.
screen::KeyCode win_line_input(int id, LineInputOptions o);
screen::KeyCode win_field_input(int id, FieldInputOptions o);

}  // namespace ui
