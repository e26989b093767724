// The menu tool's program: its command line, start-up, main loop and the
// file-name prompt. The body runs in-process in the scenario tests.
#pragma once

namespace tool {

// Runs the menu tool; returns the exit status (always 1).
int run_zorve(int argc, char** argv);

}  // namespace tool
