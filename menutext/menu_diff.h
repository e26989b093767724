// Two menus compared field by field, as their text forms show them: one
// line for each field that differs, a command's parts one by one when both
// commands show as parts.
#pragma once

#include <string>
#include <vector>

#include "menufile/menu_model.h"
#include "menutext/menu_files.h"

namespace menutext {

// The lines (CP932) that tell how menu b differs from menu a; none when
// they are the same.
std::vector<std::string> menu_differences(const MenuRead& ra, menufile::MenuModel& a, const MenuRead& rb,
                                          menufile::MenuModel& b);

}  // namespace menutext
