// The errors that end the menu tool at start-up: the message on row 23 and
// the beep, as on DOS, and the same line on the user's own screen after
// the exit, since the terminal leaves the program's screen at the end.
#pragma once

namespace tool {

void show_fatal_error(const char* message);

}  // namespace tool
