// The menu's colour (f6 on the head fields): one step through the colour
// codes 1-7, up or down, wrapping; black cannot be chosen. The new colour
// is also the one that a menu made new gets.
#include "menufile/menu_model.h"
#include "tool/edit_menu.h"
#include "tool/layout.h"

namespace tool {

void change_menu_colour(int step) {
  int code = menufile::default_colour + step;
  if (code < 1 || code > 7) code = step > 0 ? 1 : 7;
  menufile::default_colour = code;
  menufile::set_menu_colour(code);
  draw_frame(1);
  draw_menu();
}

}  // namespace tool
