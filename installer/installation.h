// The installation that the form's TAB and Enter start: the installation
// directory, the system files, the skeleton main menu and the start-up
// batch file.
#pragma once

namespace installer {

// 1 when the installation ran (the form ends), 0 when the directory could
// not be created (edit_position is then 1 and the form goes on).
int run_installation();

}  // namespace installer
