// The function-key table that the menu tool installs while it runs (and
// again after a shell escape): every special key types the KeyCode that the
// editors read.
#pragma once

#include "screen/keyboard.h"

namespace tool {

const screen::FunctionKeyTable& zorve_key_table();

}  // namespace tool
