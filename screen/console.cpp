// The console services over the platform's DOS console.
#include "screen/console.h"

#include "terminal/dos_console.h"

namespace screen {

void clear_screen() { platform::console_clear(); }
void set_cursor(int col, int row) { platform::console_set_cursor(col, row); }
void beep() { platform::console_out(7); }
void console_text(const char* text) { platform::console_write(text); }

}  // namespace screen
