// The options that every program takes the way Linux programs do: --help
// (the usage text) and --version, each given alone, answered on standard
// output before the program starts (so before a full-screen program takes
// the terminal), with status 0.
#pragma once

namespace platform {

// Prints the usage text for --help (and for the DOS form "/?" where
// `dos_help` allows it) or "name (ZORVA) version" for --version when the
// option is the only argument; returns whether it did, and the program
// then ends with status 0. The arguments are the host's, before start().
bool answer_linux_option(int argc, char** argv, const char* name, const char* usage, bool dos_help = false);

}  // namespace platform
