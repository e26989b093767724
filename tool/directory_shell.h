// The two services of the prompt and the editors: changing the current
// directory in a small window, and the shell escape.
#pragma once

#include <cstdint>

namespace tool {

void change_directory();
void shell_escape();

// Row 22: the current directory followed by ">" (short names; the window
// title gets the long names when the boot drive has them).
void show_current_directory(uint8_t clear_attr, uint8_t text_attr);

}  // namespace tool
