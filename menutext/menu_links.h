// The links from one menu to others: its next menu, and every part of an
// item's command that starts the menu runtime on a menu ("ZORVA name", the
// runtime's command line: the name, and options that begin with '/' such as
// /T=dir, /H=dir, /F, /S300 or a quoted "/S=BLANK", in any order; a later
// name replaces an earlier one, as in the menu tool's command line).
// Commands are split into parts as the command editor splits them.
#pragma once

#include <string>
#include <vector>

#include "menufile/menu_model.h"

namespace menutext {

struct MenuLink {
  int item;           // 0-19, or -1 for the next menu
  int part;           // the command part, 1 on; 0 for the next menu
  std::string name;   // the menu name as written (CP932); empty: ZORVA without one
  std::string header; // the item's header (CP932); empty for the next menu
};

// The links of a menu: the item links in item and part order, then the
// next menu.
std::vector<MenuLink> menu_links(const menufile::MenuModel& m);

// Whether a command part starts the menu runtime (its first word is ZORVA,
// ZORVA.EXE or ZORVA.COM, in any case and with or without a directory);
// name receives the menu it names.
bool runtime_menu_name(const char* part, std::string& name);

}  // namespace menutext
