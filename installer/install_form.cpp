// The form's values, their defaults and the run's program-wide state.
#include "installer/install_form.h"
#include "sjis/text.h"

#include <cstring>


namespace installer {

// Static storage leaves every text empty and every number zero until set_form_defaults runs.
InstallForm install_form;
int edit_position = 1;
int16_t insert_mode = 1;
int16_t reinput_requested = 0;
char error_drive[3];

void set_form_defaults() {
  InstallForm& f = install_form;
  // Clearing the whole form first is what leaves saver_command empty, as no default is assigned to
  // it below.
  f = InstallForm{};
  sjis::copy_text(f.install_dir, sizeof f.install_dir, "A:\\ZORVA");
  sjis::copy_text(f.main_menu_file, sizeof f.main_menu_file, "A:\\MAIN");
  sjis::copy_text(f.batch_file, sizeof f.batch_file, "A:\\AUTOEXEC.BAT");
  sjis::copy_text(f.ram_disk_dir, sizeof f.ram_disk_dir, "A:\\");
  sjis::copy_text(f.temp_dir, sizeof f.temp_dir, "A:\\");
  // Must follow the install_dir default it copies; a later edit of install_dir does not change it.
  sjis::copy_text(f.history_dir, sizeof f.history_dir, f.install_dir);
  f.saver_seconds = 300;
  f.retract = 0;
  f.display_form = 0;
  edit_position = 1;
  insert_mode = 1;
  reinput_requested = 0;
  error_drive[0] = 0;
}

// "A:\ZORVA" gives "A:"; the third byte of error_drive is kept for the terminator.
void set_error_drive(const char* path) {
  int n = 0;
  for (; n < 2 && path[n]; ++n) error_drive[n] = path[n];
  error_drive[n] = 0;
}

}  // namespace installer
