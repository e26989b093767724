// The values that the installer's form edits and the rest of the run's
// program-wide state: the edit position, the insert flag that every field
// shares, the re-input request of the form's disk-error prompt and the drive
// that a disk-error prompt names.
#pragma once

#include <cstdint>

namespace installer {

// A value holds up to 63 bytes of Shift-JIS text in a 66-byte buffer.
inline constexpr int kValueLength = 63;
inline constexpr int kValueSize = 66;

struct InstallForm {
  char install_dir[kValueSize];
  char main_menu_file[kValueSize];
  char batch_file[kValueSize];
  char ram_disk_dir[kValueSize];     // empty: no RAM disk
  char temp_dir[kValueSize];         // empty: the default A:\ of the runtime
  char history_dir[kValueSize];
  int16_t saver_seconds;             // 0-32767; 0: no screen saver
  char saver_command[kValueSize];    // empty: the runtime's own saver
  int16_t retract;                   // 0 not used, 1 used
  int16_t display_form;              // 0 overlapping, 1 full screen
};

extern InstallForm install_form;
extern int edit_position;           // 1-10
extern int16_t insert_mode;         // 1 insert, 0 overwrite
extern int16_t reinput_requested;
extern char error_drive[3];

// The defaults; history_dir is a copy of the default install_dir.
void set_form_defaults();

// error_drive := the first two bytes of the path (fewer when it is shorter).
void set_error_drive(const char* path);

}  // namespace installer
