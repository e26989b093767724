// The terminal front end: the presenter that shows page 0 of the VRAM and
// the reader that turns terminal keys into PC-98 keys.
#pragma once

#include "platform/frontend.h"

namespace platform {

// Takes over the terminal on standard input and output (raw mode, the
// alternate screen) and returns the front end; null when standard input or
// output is not a terminal.
FrontendOps* create_terminal_frontend();

}  // namespace platform
