// The text form of a menu, as `zorvt show` prints it: a TOML document in
// CP932 (the platform prints it in UTF-8, or as it is for --sjis), one field
// a line, in a fixed order:
//
//   name, layout, title, directory, next_menu, colour (with its name in a
//   comment), spare_name (only when it is set); then a table [item.N] for
//   each item 1-20 that is not empty, with header, directory and command;
//   then [kept] with the bytes that no field shows, when there are any.
//
// Comments at the top say how a build would differ from the file read.
#pragma once

#include <string>

#include "menufile/menu_model.h"
#include "menutext/menu_files.h"

namespace menutext {

// The document for a menu read from path (its last part is the name, left
// out without with_name).
std::string text_form(const MenuRead& r, menufile::MenuModel& m, const char* path, bool with_name);

}  // namespace menutext
