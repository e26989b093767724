// The input box (one line of text in a small window) and the confirmation
// box (up to four lines and the f1 / f10 buttons). Both close their window
// before they return.
#pragma once

#include <cstdint>

#include "ui/line_input.h"

namespace ui {

// Result of input_box when the box would not fit on the screen.
inline constexpr int kBoxDoesNotFit = -4;

// Asks for a text of at most maxlen bytes (at most 79) in a field of width
// cells. 0: Return on a non-empty text, which is copied to buffer; -1: ESC,
// buffer unchanged; kBoxDoesNotFit; or the negative result of win_open.
int input_box(int type, int col, int row, int maxlen, int width, char* buffer, const char* title, uint8_t attr,
              IdleRoutine idle);

// Shows up to four lines (a null entry, or a null array, ends them) and
// waits for f1 (result 0) or f10 (result 1); or the negative result of
// win_open. The console cursor is left hidden.
int confirm_box(int type, int col, int row, uint8_t attr, const char* title, const char* const* lines);

}  // namespace ui
