// The report of `zorvt check`: one line for each finding of a walk, as
//
//   A:\MAIN.MNU: item 3 command: error: the menu A:\SUB.MNU does not exist
//   A:\MAIN3.MNU: next menu: note: returns to A:\MAIN.MNU, which is already on this chain
//   A:\OLD.MNU: note: no menu of this tree reaches it
//
// menu by menu in the order the walk reached them, the orphans last, then a
// line that counts the menus read, the errors and the notes.
#pragma once

#include <string>

#include "menutext/tree_walk.h"

namespace menutext {

// The report (CP932 text, a line feed after each line).
std::string check_report(const Tree& tree);

}  // namespace menutext
