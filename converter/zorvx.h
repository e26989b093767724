// ZORVX, the menu converter: turns a menu.com menu file into a chain of
// ZORVA menu files of twenty items each, linked through next_menu.
#pragma once

namespace converter {

// The whole program: arguments as DOS passes them (CP932), messages on
// standard output. Returns the exit status: 0 after a conversion and after
// the usage text, 1 after the fatal errors (wrong arguments, an unreadable
// or malformed input, output names that do not fit the next-menu link) and
// after an output file that could not be created or written.
int run_zorvx(int argc, char** argv);

}  // namespace converter
