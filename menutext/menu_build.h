// A menu file from its text form: the model that the text stands for,
// checked so that a save writes it whole, and the save itself through the
// menu saver (backup copy, piece numbering, exact length).
#pragma once

#include <string>

#include "menufile/menu_model.h"
#include "menutext/text_form_reader.h"

namespace menutext {

// The model of a text form. 0, or -1 with the line and the reason when its
// texts need more pieces than a menu file holds or a kept byte lies where a
// field or nothing at all is written.
int build_model(const MenuText& text, menufile::MenuModel& out, TextError& err);

// Saves the model as path through the menu saver's core: the old file is
// copied to its .bak first, and both are replaced whole or not at all (a
// backup that cannot be made stops the save). 0, or -1 with the reason
// (CP932); the file and its backup are then as they were.
int save_built_menu(const menufile::MenuModel& m, const char* path, std::string& reason);

}  // namespace menutext
