// Registration (f1): the menu model written to its file, and the editor's
// message when that fails.
//
// The message carries the C library's error number of the failed call
// (13: access denied, 28: the disk is full, ...), as the saver's own
// messages do. Where the saver's own line says more, it stays: when it
// refused without any call failing (the texts need more pieces than a file
// can hold, and which text it is), and when the backup could not be made
// (the save then stopped before the menu file was touched). A critical
// error that the save ran into (a write-protected drive) is cleared from the
// record: the message has said it, and no later dialog should report it
// again.
//
// The first f1 after a damaged file was loaded asks before a copy of it
// takes the place of a longer backup.
//
// The saver's line and these messages take 69 cells of row 23 from column
// 0, and with them the "Z" of the full-screen layout's version at column
// 68, which the next drawing of the frame puts back, as on the PC-98.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/status_line.h"
#include "menufile/menu_io.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "tool/edit_fields.h"
#include "tool/layout.h"
#include "tool/not_ready_report.h"
#include "tool/zorve_state.h"
#include "ui/critical_error.h"
#include "ui/dialogs.h"

namespace tool {

namespace {

constexpr int kConfirmType = 2;
constexpr int kConfirmRow = 9;
constexpr uint8_t kDialogAttr = 0xE1;

// The editor's line after the saver's, unless the saver's says more.
void report_failure() {
  ui::clear_critical_error();
  if (report_not_ready()) return;
  int err = menufile::last_save().err;
  menufile::SaveFailure why = menufile::last_save().failure;
  if (err == 0 || why == menufile::SaveFailure::kBackupNotCreated ||
      why == menufile::SaveFailure::kBackupNotWritten) {
    return;
  }
  char message[80];
  std::snprintf(message, sizeof message, "メニューファイル書き込みエラー %d"_sj, err);
  config::show_message(message);
  screen::beep();
}

// Whether the save may go on when it would copy a damaged file over a
// longer backup: the user says so with f1; f10 keeps the backup.
bool may_replace_backup() {
  if (!menufile::backup_at_risk(menu_name)) return true;
  const char* lines[] = {"読み込んだメニューファイルは壊れていました"_sj, "それより長いバックアップファイルを"_sj,
                         "このメニューで置き換えますか"_sj, nullptr};
  int width = 0;
  for (const char* const* l = lines; *l; ++l) width = std::max(width, static_cast<int>(std::strlen(*l)));
  if (ui::confirm_box(kConfirmType, (80 - width - 4) / 2, kConfirmRow, kDialogAttr, "", lines) == 0) return true;
  config::show_message("メニューファイルの登録を取り止めました"_sj);
  return false;
}

}  // namespace

bool register_menu() {
  if (!may_replace_backup()) return false;
  expect_not_ready();
  bool written = menufile::save_menu(menu_name) == 0;
  if (!written) report_failure();
  return written;
}

void hold_message_until_key() {
  ui::IdleRoutine idle = idle_callback();
  while (!platform::dos_input_status()) {
    if (idle) idle();
  }
}

}  // namespace tool
