// Start-up, the key table the installer works with, and leave_installer.
#include "installer/start_up.h"

#include <cstring>

#include "installer/form_screen.h"
#include "installer/install_form.h"
#include "installer/key_glyphs.h"
#include "installer/messages.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "terminal/dos_keyboard.h"
#include "ui/critical_error.h"

namespace installer {

namespace {

// Start and leave form a pair around a run: start_installer stores the user's key table here
// before it sets its own, and leave_installer puts it back and raises g_ended. The copy and
// batch-file steps poll that flag through installer_ended to unwind.
screen::FunctionKeyTable g_user_table;
bool g_ended = false;
int g_status = 0;

screen::FunctionKeyTable make_installer_table() {
  screen::FunctionKeyTable t = screen::key_code_table();
  std::memset(t.entry[20], 0, sizeof t.entry[20]);  // ROLL UP
  std::memset(t.entry[21], 0, sizeof t.entry[21]);  // ROLL DOWN
  return t;
}

}  // namespace

const screen::FunctionKeyTable& installer_key_table() {
  static const screen::FunctionKeyTable table = make_installer_table();
  return table;
}

void start_installer() {
  // Cleared on each start, since leave_installer does nothing while the flag is set.
  g_ended = false;
  g_status = 0;
  ui::install_critical_handler(1);
  platform::ignore_break();
  screen::clear_screen();
  // Must come before set_key_table; in the other order the installer's own table would be saved
  // and handed back to the user at the end.
  screen::get_key_table(&g_user_table);
  screen::set_key_table(installer_key_table());
  install_key_glyphs();
  screen::console_text(screen::kFunctionLineOff);
  screen::select_text_page(0);
  set_form_defaults();
  draw_form_screen();
}

void leave_installer(int status) {
  if (g_ended) return;
  screen::clear_screen();
  screen::console_text(screen::kFunctionLineOff);
  screen::console_text(screen::kCursorOn);
  screen::set_key_table(g_user_table);
  restore_key_glyphs();
  g_ended = true;
  g_status = status;
}

bool installer_ended() { return g_ended; }
int installer_status() { return g_status; }

}  // namespace installer
