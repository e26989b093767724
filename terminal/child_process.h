// Running another program interactively on the terminal, as the shell
// escape does: the caller has handed the terminal back before, and takes it
// again after.
#pragma once

namespace platform {

// Runs program (a path, or a name looked up in PATH) without arguments in
// the host directory dir, and waits for it. While it runs, SIGINT and
// SIGQUIT from the keyboard go to it alone, as with the C library's system().
// Returns its exit status (128 + the signal when a signal ended it), 127
// when it could not be run, or -1 when no process could be made.
int run_interactive(const char* program, const char* dir);

}  // namespace platform
