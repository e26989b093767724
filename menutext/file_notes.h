// What a build would change in a file: a file that the menu tool's saver
// did not write as it stands (an old layout, pieces numbered otherwise, data
// that no text names) comes back as the saver would write it, and the text
// form says so in comments.
#pragma once

#include <string>
#include <vector>

#include "menufile/menu_model.h"
#include "menutext/menu_files.h"

namespace menutext {

// One line for each way in which the file read differs from what saving
// its model writes; none when they are the same bytes.
std::vector<std::string> file_notes(const MenuRead& r, menufile::MenuModel& m);

}  // namespace menutext
