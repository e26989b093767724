// The one-line editors. line_input shows the whole field (wrapping onto the
// next row past column 79) and hands every function or cursor key that it
// does not handle back to its caller; field_input shows `width` cells of a
// longer text that scrolls sideways and prints the cursor position
// elsewhere.
//
// The caller's buffer changes only when Return ends the input; the insert
// flag (1 insert, 0 overwrite) is the caller's and INS changes it in place.
// The idle routine, if any, runs each time a poll finds no key waiting.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"
#include "ui/work_text.h"

namespace ui {

using IdleRoutine = int (*)();

// mode: 1 numeric (digits, "+" or "-" only at position 0), else free text.
inline constexpr int kNumericMode = 1;

// keep_empty 1: the cursor starts at 0 and Return stores the whole text,
// also an empty one; 0: the cursor starts at the end and Return stores the
// bytes before the cursor, nothing when it is at 0. bs_exits 1: cursor-left
// at position 0 ends the input. maxlen is cut to 512; the buffer holds at
// least maxlen + 1 bytes (or its own text, if that is longer).
screen::KeyCode line_input(int col, int row, int maxlen, uint8_t attr, int mode, char* buffer, int16_t* insert,
                           int keep_empty, int bs_exits, IdleRoutine idle);

// exit_flags: 1 or more, cursor-left at 0 ends the input; 2 or more, "+" or
// "-" typed at 0 ends it and is returned; 4 or more, a digit typed at 0
// empties the field first. keys: a 0-terminated list (or null); with a
// list, a key that the editor does not handle ends the input.
screen::KeyCode field_input(int col, int row, int maxlen, int width, uint8_t attr, int mode, char* buffer,
                            int16_t* insert, int keep_empty, int exit_flags, const screen::KeyCode* keys,
                            int counter_col, int counter_row, IdleRoutine idle);

// The same at window-relative positions (the counter's too) of an open
// window.
screen::KeyCode win_line_input(int id, int col, int row, int maxlen, uint8_t attr, int mode, char* buffer,
                               int16_t* insert, int keep_empty, int bs_exits, IdleRoutine idle);
screen::KeyCode win_field_input(int id, int col, int row, int maxlen, int width, uint8_t attr, int mode,
                                char* buffer, int16_t* insert, int keep_empty, int exit_flags,
                                const screen::KeyCode* keys, int counter_col, int counter_row, IdleRoutine idle);

}  // namespace ui
