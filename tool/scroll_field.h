// The one-line field that scrolls sideways, in which directories, commands
// and function-key strings are edited, with a position counter elsewhere.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"
#include "ui/line_editor.h"

namespace tool {

// maxlen at most 512 (at least 1); the text buffer holds maxlen + 1 bytes.
struct ScrollFieldOptions {
  int col = 0;
  int row = 0;
  int maxlen = 0;
  int width = 0;
  uint8_t attr = 0;
  char* text = nullptr;
  int counter_col = 0;
  int counter_row = 0;
  ui::IdleRoutine idle = nullptr;
  const screen::ModeKeys* key_map = nullptr;  // what the keys that end the input do
};

// Returns the key that ended the input; only Enter changes the text. INS
// toggles the shared insert_mode.
screen::KeyCode scroll_field(const ScrollFieldOptions& o);

}  // namespace tool
