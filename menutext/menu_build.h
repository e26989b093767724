// A menu file from its text form: the model that the text stands for,
// checked so that a save writes it whole, and what a failed save of it
// through the menu saver (backup copy, piece numbering, exact length) says.
#pragma once

#include <string>

#include "menufile/menu_model.h"
#include "menufile/save_result.h"
#include "menutext/text_form_reader.h"

namespace menutext {

// The model of a text form. 0, or -1 with the line and the reason when its
// texts need more pieces than a menu file holds or a kept byte lies where a
// field or nothing at all is written.
int build_model(const MenuText& text, menufile::MenuModel& out, TextError& err);

// Why a save through the menu saver's core (menufile::save_menu_file, which
// ZORVT's build uses as ZORVE's f1 does) failed, in words (CP932); the file
// and its backup are as they were.
std::string failure_text(const menufile::SaveResult& r);

}  // namespace menutext
