// A stand-in that goes straight back to the prompt; the real menu editor's edit_menu replaces this file.
#include "tool/edit_menu.h"
#include "tool/zorve_state.h"

namespace tool {

int edit_menu() {
  edit_position = 0;
  return 0;
}

}  // namespace tool
