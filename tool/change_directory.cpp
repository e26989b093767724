// f6: a small window asks for a directory, which becomes the current drive
// and directory; row 22 then shows it.
//
// The input field holds 80 bytes and so runs past the window's right edge
// and wraps onto row 20; the cells it covers outside the window are saved
// with rows 19-20 and put back after the window has closed.
#include <cstring>

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/file_services.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/directory_shell.h"
#include "tool/key_maps.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/not_ready_report.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"
#include "ui/window.h"

namespace tool {

namespace {

constexpr int kLeft = 7, kTop = 18, kRight = 72, kBottom = 20;
constexpr uint8_t kWindowAttr = 0x85;  // green, reversed
constexpr int kMaxPath = 80;
// The rows the input field reaches, whole.
constexpr int kFieldTop = 19, kFieldBottom = 20;
constexpr int kFieldCells = 80 * (kFieldBottom - kFieldTop + 1);

// Makes the typed path the current directory; false when it names no
// directory (a root, which has no entry of its own, a file, nothing) or the
// change fails. A failed change leaves the drive as it was.
bool enter_directory(const char* path) {
  platform::dos::FindRecord found;
  if (platform::clib::find_first(path, platform::dos::kDirectory, &found) != 0) return false;
  if ((found.attribute & platform::dos::kDirectory) == 0) return false;
  int drive = platform::dos::current_drive();
  if (dos::change_dir(path) == 0) return true;
  platform::dos::set_current_drive(drive);
  return false;
}

void show_new_directory() {
  screen::clear_cells(0, 22, menu_colour(), 80);
  show_current_directory(menu_colour(), static_cast<uint8_t>(config::settings.data));
}

// Asks until a directory is entered or ESC is pressed.
void ask_directory(int id) {
  char path[kMaxPath + 1] = {};
  for (;;) {
    screen::KeyCode key = ui::win_line_input(id, {.maxlen = kMaxPath,
                                                  .attr = static_cast<uint8_t>(config::settings.data),
                                                  .buffer = path,
                                                  .insert = &insert_mode,
                                                  .idle = idle_callback(),
                                                  .key_map = &kChangeDirectoryKeys});
    if (key == screen::kKeyEscape) return;
    if (key != screen::kKeyReturn) continue;
    expect_not_ready();
    if (enter_directory(path)) {
      show_new_directory();
      return;
    }
    if (report_not_ready()) continue;
    config::show_message("ディレクトリが見つかりません"_sj);
    screen::beep();
  }
}

}  // namespace

void change_directory() {
  uint16_t codes[kFieldCells];
  uint16_t attrs[kFieldCells];
  screen::save_area(0, kFieldTop, 79, kFieldBottom, codes, attrs);
  int id = ui::win_open(ui::kFrameSolid, kLeft, kTop, kRight, kBottom, kWindowAttr, "カレントディレクトリ変更"_sj);
  if (id < 0) {
    screen::beep();
    return;
  }
  ui::win_put_text(id, 53, 1, kWindowAttr, "ESC：中断"_sj);
  ask_directory(id);
  screen::clear_cells(0, 23, screen::kYellow, config::kStatusWidth);
  ui::win_close(id);
  screen::restore_area(0, kFieldTop, 79, kFieldBottom, codes, attrs);
}

}  // namespace tool
