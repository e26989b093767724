// The form loop: the positions one after the other, and the install
// confirmation that TAB opens from any of them.
#include "installer/zorvk.h"

#include "installer/edit_positions.h"
#include "installer/install_form.h"
#include "installer/installation.h"
#include "installer/messages.h"
#include "installer/start_up.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace installer {

namespace {

// "インストールを開始します。": Enter installs, ESC goes back to the form.
void confirm_installation() {
  show_message_box("インストールを開始します。条件を確認してください。"_sj, "", "", "", kWhite);
  show_key_help(kHelpConfirmInstall);
  for (;;) {
    cursor_off();
    screen::KeyCode k = read_command_key();
    if (k == screen::kKeyReturn) {
      if (run_installation() == 1) leave_installer(0);
      return;
    }
    if (k == screen::kKeyEscape) return;
    screen::beep();
  }
}

}  // namespace

int run_zorvk() {
  start_installer();
  while (!installer_ended()) {
    screen::KeyCode k = run_edit_position(edit_position);
    if (installer_ended()) break;
    if (k == screen::kKeyDown || k == screen::kKeyReturn) {
      edit_position = edit_position % kPositionCount + 1;
    } else if (k == screen::kKeyUp) {
      edit_position = edit_position == 1 ? kPositionCount : edit_position - 1;
    } else if (k == screen::kKeyTab) {
      confirm_installation();
    }
  }
  return installer_status();
}

}  // namespace installer
