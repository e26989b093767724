// The installation's sequence. When the installation directory is the
// current directory (however it is spelt) nothing is copied, so that no
// file is copied onto itself.
#include "installer/installation.h"

#include "installer/install_form.h"
#include "installer/main_menu.h"
#include "installer/messages.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "installer/startup_batch.h"
#include "installer/system_files.h"
#include "installer/texts.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace installer {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

bool is_current_dir(const char* dir) {
  char cwd[81];
  if (!clib::getcwd(cwd, sizeof cwd)) return false;
  return equal_ignoring_case(dir, cwd) || pd::same_file(dir, cwd);
}

// Creates the installation directory unless something of its name exists:
// true, or false after the report.
bool make_install_dir() {
  const char* dir = install_form.install_dir;
  set_error_drive(dir);
  pd::FindRecord found;
  if (retrying_status([&] { return clib::find_first(dir, 0x16, &found); }, retry_or_quit) == 0) return true;
  if (installer_ended()) return false;
  int rc = retrying_status([&] { return clib::set_errno_from_dos(pd::make_dir(dir)); }, retry_or_quit);
  if (rc == 0 || installer_ended()) return rc == 0;
  show_message_box("ディレクトリが作成できません。"_sj, disk_error_text(), dir, "", kRed);
  screen::beep();
  wait_for_enter();
  return false;
}

// The menu and the batch file; whatever the batch file's end, the
// installation has run.
int finish_installation() {
  if (!installer_ended()) create_main_menu();
  if (!installer_ended()) write_startup_batch();
  return 1;
}

}  // namespace

int run_installation() {
  const char* dir = install_form.install_dir;
  if (dir[0] == 0 || is_current_dir(dir)) {
    show_and_wait("インストール先とカレントディレクトリが同じであるためファイルコピーを"_sj, "スキップしました。"_sj,
                  "", "", kYellow, true, kHelpEnterToGoOn);
    return finish_installation();
  }
  if (!make_install_dir()) {
    if (installer_ended()) return 1;
    edit_position = 1;
    return 0;
  }
  copy_system_files();
  return finish_installation();
}

}  // namespace installer
