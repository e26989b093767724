// The menu tool's start-up and main loop. Every load of a menu, from the
// command line, the prompt or the walk along the chain, draws the menu anew
// and starts the editor on its title; when the editor gives the keyboard
// back, the file-name prompt follows. The program always ends with status 1.
#include "tool/main_program.h"

#include <cstdio>
#include <new>

#include "config/config_file.h"
#include "config/settings.h"
#include "dos/file_names.h"
#include "dos/file_services.h"
#include "int21/clib.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/session.h"
#include "tool/command_line.h"
#include "tool/edit_menu.h"
#include "tool/fatal_error.h"
#include "tool/key_table.h"
#include "tool/layout.h"
#include "tool/menu_chain.h"
#include "tool/menu_display.h"
#include "tool/not_ready_report.h"
#include "tool/prompt.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

constexpr int kExitStatus = 1;
constexpr int kLongNames = 0x4000;  // volume flag

// Everything as a fresh start of the program finds it.
void reset_state() {
  menu_name[0] = 0;
  home_dir[0] = 0;
  layout = 0;
  edit_position = kPromptPosition;
  insert_mode = 1;
  stack_depth = 0;
  boot_drive = 1;
  lfn_available = 0;
  shown_label_set = 2;
  config::set_ascii_frames(false);
  config::settings = config::Settings{};
  menufile::default_colour = menufile::kDefaultColour;
  menufile::set_up_empty_menu();
}

void check_long_names() {
  boot_drive = static_cast<int16_t>(dos::get_boot_drive());
  char root[4] = {static_cast<char>('A' + boot_drive - 1), ':', '\\', 0};
  char fs_name[20];
  lfn_available = (dos::get_volume_info(root, fs_name, sizeof fs_name) & kLongNames) ? 1 : 0;
}

// The configuration reader has shown its message on row 23; the same line
// is kept for after the exit, with the host file that was tried.
void keep_config_error() {
  char message[dos::kPathSize + 64];
  std::snprintf(message, sizeof message, "%s ファイル読み込みエラー %d"_sj, config::config_path,
                platform::clib::last_errno());
  platform::print_after_exit(message, config::config_path);
}

void release_stack() {
  delete[] MenuStack;
  MenuStack = nullptr;
}

// Start-up up to the main loop; -1 after a fatal error, whose message is
// on row 23.
int start_up(int argc, char** argv) {
  reset_state();
  set_home_dir_from(platform::program_path());
  if (take_arguments(argc, argv) != 0) return -1;
  menufile::set_menu_colour(menufile::default_colour);
  MenuStack = new (std::nothrow) MenuStackEntry[kStackEntries]();
  if (!MenuStack) {
    show_fatal_error("メモリーが足りません"_sj);
    return -1;
  }
  if (config::read_config() != 0) {
    keep_config_error();
    release_stack();
    return -1;
  }
  screen::clear_screen();
  screen::select_text_page(0);
  screen::get_key_table(&saved_key_table);
  screen::set_key_table(zorve_key_table());
  check_long_names();
  return 0;
}

// Shows the current menu and runs the editor on it; true when the editor
// chose another menu to load, false when the prompt follows. Without a
// name the screen shows only the frame; the model keeps the menu it holds,
// which the layout switch at the prompt then draws.
bool show_and_edit() {
  if (!menu_name[0]) {
    screen::clear_screen();
    shown_label_set = -1;  // the labels went with the screen
    draw_frame(1);
    return false;
  }
  expect_not_ready();
  bool loaded = menufile::load_menu(menu_name) == 0;
  draw_frame(1);
  draw_menu();
  if (!loaded) report_not_ready();
  edit_position = kTitlePosition;
  int result = edit_menu();
  if (result == -1) return pop_menu();
  if (result == 1) return push_menu();
  return false;
}

void quit() {
  screen::clear_screen();
  screen::set_key_table(saved_key_table);
  release_stack();
}

}  // namespace

int run_zorve(int argc, char** argv) {
  if (start_up(argc, argv) != 0) return kExitStatus;
  for (;;) {
    if (show_and_edit()) continue;
    if (run_prompt() == PromptResult::kQuit) break;
  }
  quit();
  return kExitStatus;
}

}  // namespace tool
