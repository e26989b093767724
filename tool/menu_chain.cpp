// MenuStack entries hold a whole menu_name, so that a name with a drive
// and directory is never cut on the way back.
#include "tool/menu_chain.h"

#include <cstring>

#include "menufile/menu_model.h"
#include "sjis/text.h"
#include "tool/zorve_state.h"

namespace tool {

bool push_menu() {
  const char* next = menufile::menu.file.body.next_menu;
  if (!MenuStack || stack_depth >= kStackLimit || !menu_name[0] || !next[0]) return false;
  std::memcpy(MenuStack[stack_depth].name, menu_name, sizeof menu_name);
  ++stack_depth;
  sjis::copy_text(menu_name, sizeof menu_name, next, menufile::kNameSize - 1);
  return true;
}

bool pop_menu() {
  if (!MenuStack || stack_depth <= 0) return false;
  --stack_depth;
  std::memcpy(menu_name, MenuStack[stack_depth].name, sizeof menu_name);
  return true;
}

}  // namespace tool
