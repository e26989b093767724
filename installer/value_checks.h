// The checks that a path value of the form passes when Enter stores it:
// not empty where a value is needed, a drive letter that exists, and, when
// something of that name is found, the right kind (a directory for the
// installation, RAM-disk, temporary and history paths; a plain file for
// the main menu and the batch file).
#pragma once

namespace installer {

// 0 when the upper-cased path begins with a letter from A up to the last
// drive letter followed by ':', else -1.
int check_drive_prefix(const char* path);

// Runs the checks of text position pos (1-6) on its value, with the
// messages and beeps of a refusal. True when the value is accepted.
bool accept_path_value(int pos);

}  // namespace installer
