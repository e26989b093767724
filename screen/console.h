// The console services the programs use besides the planes: clearing the
// screen, placing the cursor, the beep and the console's escape sequences.
#pragma once

namespace screen {

void clear_screen();
void set_cursor(int col, int row);
// The byte 7 written to the console.
void beep();
// Text written to the console as it is (the "\e[>5h" family).
void console_text(const char* text);

inline constexpr const char* kCursorOff = "\x1b[>5h";
inline constexpr const char* kCursorOn = "\x1b[>5l";
inline constexpr const char* kFunctionLineOff = "\x1b[>1h";

}  // namespace screen
