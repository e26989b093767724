// ZORVK, the installer: one screen with a form of eight settings; TAB and
// Enter copy the system into its directory, write a skeleton main menu and
// rewrite the start-up batch file.
#pragma once

namespace installer {

// The whole program on the machine as it is (the screen, the keyboard, the
// drives). Returns the exit status: 0 after the installation or an abort
// from the form, 1 after a fatal error or a quit from a disk-error prompt.
int run_zorvk();

}  // namespace installer
