// The one-line field that scrolls sideways, in which directories, commands
// and function-key strings are edited, with a position counter elsewhere.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"
#include "ui/line_input.h"

namespace tool {

// maxlen at most 512; the text buffer holds maxlen + 1 bytes. Returns the
// key that ended the input; only Enter changes the buffer. INS toggles the
// shared insert_mode.
screen::KeyCode scroll_field(int col, int row, int maxlen, int width, uint8_t attr, char* text, int counter_col,
                             int counter_row, ui::IdleRoutine idle);

}  // namespace tool
