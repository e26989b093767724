// Resets of the emulated machine's parts, for start-up and the tests.
#pragma once

namespace platform {

void reset_console();
void reset_keyboard();

}  // namespace platform
