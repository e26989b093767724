// The walk along the chain of next menus: on to the current menu's next
// menu, remembering the way back in MenuStack, and back again.
#pragma once

namespace tool {

// MenuStack[stack_depth] := menu_name, menu_name := the menu's next_menu.
// Refused (false, nothing changed) when the stack holds 63 names, no menu
// is named or the menu has no next menu.
bool push_menu();
// menu_name := the last name pushed; false when the stack is empty.
bool pop_menu();

}  // namespace tool
