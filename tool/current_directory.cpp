// Row 22: the current drive and directory followed by ">", in short names;
// with long names on the boot drive the window title shows the long form.
#include <cstdio>

#include "dos/file_services.h"
#include "int21/clib.h"
#include "screen/text_screen.h"
#include "tool/directory_shell.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

constexpr int kRow = 22;
constexpr int kClearCells = 68;
constexpr int kClibDirSize = 81;

// The current directory in short names.
void current_directory(char* out, size_t size) {
  if (lfn_available) {
    char dir[dos::kCurrentDirSize];
    dos::get_current_dir(dir, sizeof dir);
    if (dos::short_path_name(out, size, dir)) return;
  }
  if (!platform::clib::getcwd(out, static_cast<int>(size < kClibDirSize ? size : kClibDirSize))) out[0] = 0;
}

}  // namespace

void show_current_directory(uint8_t clear_attr, uint8_t text_attr) {
  char dir[dos::kCurrentDirSize];
  current_directory(dir, sizeof dir);
  char line[dos::kCurrentDirSize + 2];
  std::snprintf(line, sizeof line, "%s>", dir);
  screen::clear_cells(0, kRow, clear_attr, kClearCells);
  screen::put_text_n(0, kRow, text_attr, line, 80);  // never past the row
  if (!lfn_available) return;
  char long_dir[dos::kCurrentDirSize];
  if (dos::long_path_name(long_dir, sizeof long_dir, dir)) dos::set_window_title(long_dir);
}

}  // namespace tool
