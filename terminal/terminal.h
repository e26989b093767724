// The terminal front end: the presenter that shows page 0 of the VRAM and
// the reader that turns terminal keys into PC-98 keys.
#pragma once

#include "terminal/frontend.h"

namespace platform {

// Takes over the terminal on standard input and output (raw mode, the
// alternate screen) and returns the front end; null when standard input or
// output is not a terminal.
FrontendOps* create_terminal_frontend();

// The same on other descriptors and an explicit terminal type (the
// benchmarks run it in a pseudo-terminal). Only one terminal front end
// exists per process: a second call takes the terminal over again.
FrontendOps* create_terminal_frontend_on(int in_fd, int out_fd, const char* term);

}  // namespace platform
