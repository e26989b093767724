// ZORVL, the temporary-file initializer: deletes the menu runtime's
// temporary files ZORVA???.BAT, .$B$, .$A$ and .$C$ in the temporary
// directory (/T=, A:\ without it).
#pragma once

namespace initializer {

inline constexpr int kTempDirMax = 81;  // bytes of a /T= directory

// The whole program: arguments as DOS passes them (CP932), messages on
// standard output. Returns the exit status: 0 after the run, 1 after a bad
// option or a directory that is not there or not on a mapped drive (said on
// standard error), before anything is deleted.
int run_zorvl(int argc, char** argv);

}  // namespace initializer
