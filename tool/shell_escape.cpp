// f5: the command processor runs with the user's own function keys and the
// terminal handed over; afterwards the menu tool's keys and screen return.
// The menu is not read again, also when its file changed meanwhile.
#include "screen/console.h"
#include "screen/keyboard.h"
#include "terminal/session.h"
#include "tool/directory_shell.h"
#include "tool/key_table.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

void shell_escape() {
  screen::set_key_table(saved_key_table);
  screen::clear_screen();
  platform::run_command_processor();
  screen::set_key_table(zorve_key_table());
  screen::clear_screen();
  draw_frame(1);
  draw_menu();
  shown_label_set = -1;
  show_key_labels();
}

}  // namespace tool
