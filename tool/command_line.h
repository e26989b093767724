// The menu tool's command line: options /H=directory, /F and /K and a menu
// name, in any order, taken left to right.
#pragma once

namespace tool {

// home_dir from the running program's DOS path: everything up to and
// including its last "\" (empty without one).
void set_home_dir_from(const char* program_path);

// Takes argv[1..argc-1] into menu_name, home_dir, layout and the ASCII
// frames, and sets config_path. 0; or -1 at the first argument that cannot
// be taken (an unknown option, a name or a directory too long for its
// buffer), after the parameter error is on row 23 and the beep has sounded.
int take_arguments(int argc, char** argv);

}  // namespace tool
