// The PC-98 DOS console: direct console output (INT 21h AH=06h), the screen
// clear and cursor services of INT DCh CL=10h, and the console's own state.
//
// Bytes written with console_out are interpreted as the console would:
//   07h             the beep
//   ESC "[>5h"      hide the cursor      ESC "[>5l"  show the cursor
//   ESC "[>1h"      function-key line off ESC "[>1l" function-key line on
// Other bytes are not drawn: the programs draw through the VRAM only.
#pragma once

#include <cstdint>

namespace platform {

struct ConsoleState {
  int cursor_col = 0;
  int cursor_row = 0;
  bool cursor_visible = true;
  bool function_line = true;
};

void console_out(uint8_t byte);
void console_write(const char* bytes);

// INT DCh CL=10h AH=0Ah: blanks the whole screen (both planes of page 0) and
// puts the cursor home.
void console_clear();

// INT DCh CL=10h AH=03h: moves the console cursor; nothing is drawn.
void console_set_cursor(int col, int row);

const ConsoleState& console_state();

}  // namespace platform
