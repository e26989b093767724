// Registration (f1): the menu model written to its file, and the editor's
// message when that fails.
//
// The message carries the C library's error number of the failed call
// (13: access denied, 28: the disk is full, ...), as the saver's own
// messages do. When the saver refused without any call failing (the texts
// need more pieces than a file can hold), its own line says which text and
// stays. A critical error that the save ran into (a write-protected drive)
// is cleared from the record: the message has said it, and no later dialog
// should report it again.
#include <cstdio>

#include "config/status_line.h"
#include "menufile/menu_io.h"
#include "platform/clib.h"
#include "platform/keyboard.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/edit_fields.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"
#include "ui/critical_error.h"

namespace tool {

namespace {


// The editor's line after the saver's, unless no call failed.
void report_failure() {
  ui::clear_critical_error();
  int err = platform::clib::last_errno();
  if (err == 0) return;
  char message[80];
  std::snprintf(message, sizeof message, "メニューファイル書き込みエラー %d"_sj, err);
  config::show_message(message);
  screen::beep();
}

}  // namespace

bool register_menu() {
  platform::clib::errno_ref() = 0;
  bool written = menufile::save_menu(menu_name) == 0;
  if (!written) report_failure();
  show_version();  // the message line's 69 cells reach into it in the full-screen layout
  return written;
}

void hold_message_until_key() {
  ui::IdleRoutine idle = idle_callback();
  while (!platform::dos_input_status()) {
    if (idle) idle();
  }
}

}  // namespace tool
