// The DOS console: the beep, the PC-98 escape sequences that switch the
// cursor and the function-key line, the screen clear and the cursor.
#include "terminal/dos_console.h"

#include <cstring>

#include "terminal/frontend.h"
#include "terminal/machine.h"
#include "terminal/text_vram.h"

namespace platform {

namespace {

ConsoleState g_state;
char g_escape[8];   // an escape sequence being received
int g_escape_len = 0;

struct EscapeAction {
  const char* sequence;
  void (*apply)();
};

constexpr EscapeAction kEscapes[] = {
    {"\x1b[>5h", [] { g_state.cursor_visible = false; }},
    {"\x1b[>5l", [] { g_state.cursor_visible = true; }},
    {"\x1b[>1h", [] { g_state.function_line = false; }},
    {"\x1b[>1l", [] { g_state.function_line = true; }},
};

// Takes one byte of an escape sequence; ends it when it is complete or can
// no longer become one of the known ones.
void escape_byte(uint8_t b) {
  g_escape[g_escape_len++] = static_cast<char>(b);
  bool prefix = false;
  for (const auto& e : kEscapes) {
    size_t len = std::strlen(e.sequence);
    if (std::strncmp(e.sequence, g_escape, g_escape_len) != 0) continue;
    if (static_cast<size_t>(g_escape_len) == len) {
      e.apply();
      g_escape_len = 0;
      return;
    }
    prefix = true;
  }
  if (!prefix || g_escape_len == static_cast<int>(sizeof g_escape)) g_escape_len = 0;
}

}  // namespace

void console_out(uint8_t byte) {
  if (g_escape_len > 0 || byte == 0x1B) {
    escape_byte(byte);
    return;
  }
  if (byte == 0x07) {
    frontend().present();
    frontend().beep();
  }
}

void console_write(const char* bytes) {
  for (; *bytes; ++bytes) console_out(static_cast<uint8_t>(*bytes));
}

void console_clear() {
  TextVram& v = text_vram();
  for (int i = 0; i < kVisibleCells; ++i) {
    v.code[0][i] = 0x0020;
    v.attr[0][i] = 0x00E1;
  }
  g_state.cursor_col = 0;
  g_state.cursor_row = 0;
}

void console_set_cursor(int col, int row) {
  g_state.cursor_col = col;
  g_state.cursor_row = row;
}

const ConsoleState& console_state() { return g_state; }

void reset_console() {
  g_state = ConsoleState{};
  g_escape_len = 0;
}

}  // namespace platform
