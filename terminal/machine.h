// Resets of the emulated machine's console and keyboard, for start-up and
// the tests (int21/dos_machine.h resets its DOS).
#pragma once

namespace platform {

void reset_console();
void reset_keyboard();

}  // namespace platform
