// The editor of the twenty function-key definitions of ZORVA.CNF: labels
// and strings of f1-f10 and SHIFT+f1-f10 in a two-column table.
#pragma once

#include "screen/keyboard.h"

namespace tool {

// Returns when the user presses f3; the caller redraws the menu screen.
void edit_function_keys();
screen::KeyCode edit_key_label(int entry);
screen::KeyCode edit_key_string(int entry);

}  // namespace tool
