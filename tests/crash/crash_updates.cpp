// The updates that the crash-state check records, as one program run in
// two steps on a host directory mapped as A::
//
//   crash_updates setup UPDATE DIR    writes the files the update starts from
//   crash_updates run UPDATE DIR      makes the update (the step recorded)
//
// The run step marks the moment the user is told the update is done with a
// system call that changes nothing, access("zorva-crash-check:done"), which
// the checker reads in the recording: for a save, once the program waits
// for a key, which is when the screen shows it. Updates: menu-save (over a menu and
// its .bak), first-save (a menu without a .bak), new-menu, config (the
// ZORVA.CNF rewrite of the function-key editor), editor-save (the text
// editor's f1 over an existing file), install (ZORVK's installation, keys
// typed into the headless front end), second-save (a save over what
// menu-save left, as the next program to run makes it). DIR may also be a
// disk image, mapped as A: in its place, for the updates that only use A:
// (the saves). Exit status 0 when the update reported success.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "editor/text_editor.h"
#include "installer/system_files.h"
#include "installer/zorvk.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"

namespace {

namespace headless = platform::headless;

void mark_done() { ::access("zorva-crash-check:done", F_OK); }

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A menu's model with a title of its own and a few items.
void fill_menu(const char* title) {
  std::memset(&menufile::menu, 0, sizeof menufile::menu);
  menufile::menu.file.header.version = menufile::kVersion;
  std::snprintf(menufile::menu.file.header.title, sizeof menufile::menu.file.header.title, "%s", title);
  for (int i = 0; i < 5; ++i) {
    std::snprintf(menufile::menu.file.body.item_header[i], sizeof menufile::menu.file.body.item_header[i], "ITEM %d %s", i,
                  title);
    std::snprintf(menufile::menu.item_command_text[i], sizeof menufile::menu.item_command_text[i],
                  "CD \\APPS\\%s%d & RUN %s /OPTION %d & CD \\", title, i, title, i);
  }
}

bool save(const char* title) {
  fill_menu(title);
  return menufile::save_menu_file(menufile::menu, "A:\\MAIN").failure == menufile::SaveFailure::kNone;
}

// Runs a program of the headless front end with key scripts, one at each
// second empty poll in a row (a single one may be the key reader waiting
// for the byte after an ESC); `after` runs at the first wait after the
// last script.
template <typename Program>
int with_keys(std::vector<std::string> scripts, std::function<void()> after, Program program) {
  size_t next = 0;
  bool polled_empty = false;
  bool after_ran = false;
  headless::on_idle([&] {
    if (platform::dos_input_status_peek()) return;
    if (!polled_empty) {
      polled_empty = true;
      return;
    }
    polled_empty = false;
    if (next < scripts.size()) {
      test::keys(scripts[next++]);
    } else if (!after_ran) {
      after_ran = true;
      after();
    }
  });
  int rc = program();
  headless::on_idle(nullptr);
  return next == scripts.size() && after_ran ? rc : -1;
}

int setup(const std::string& update, const std::string& dir) {
  if (update == "menu-save") return save("FIRST") && save("SECOND") ? 0 : 1;
  if (update == "first-save") return save("FIRST") ? 0 : 1;
  if (update == "new-menu") return 0;
  if (update == "config") {
    std::string text;
    for (int k = 0; k < config::kKeyDefinitions; ++k) {
      text += "KEY" + std::to_string(k) + ",\"L" + std::to_string(k) + "\",\"COMMAND " + std::to_string(k) + "\"\r\n";
    }
    put(dir + "/ZORVA.CNF", "1\r\n0\r\n" + text);
    return 0;
  }
  if (update == "editor-save") {
    put(dir + "/OUT.TXT", "old line\r\n");
    return 0;
  }
  if (update == "install") {
    for (int i = 0; i < installer::kSystemFileCount; ++i) {
      std::string name = installer::system_file_list[i];
      std::string text = "sample " + name + "\r\n";
      while (name == "ZORVA.EXE" && text.size() < 40000) text += static_cast<char>('a' + text.size() % 26);
      put(dir + "/" + name, text);
    }
    put(dir + "/AUTOEXEC.BAT", "PATH=A:\\DOS\r\nECHO OFF\r\n");
    return 0;
  }
  return 2;
}

int run(const std::string& update) {
  if (update == "menu-save" || update == "first-save" || update == "new-menu" || update == "second-save") {
    if (update != "new-menu" && menufile::load_menu("A:\\MAIN") != 0) return 1;
    if (!save(update == "second-save" ? "FOURTH" : "THIRD")) return 1;
    // ZORVE shows the save as done when it next waits for a key.
    platform::dos_input_status();
    mark_done();
    return 0;
  }
  if (update == "config") {
    std::strcpy(config::config_path, "A:\\ZORVA.CNF");
    config::read_key_definitions();
    std::snprintf(config::key_strings[3], sizeof config::key_strings[3], "%s", "NEW COMMAND");
    if (config::write_config() != 0) return 1;
    mark_done();
    return 0;
  }
  if (update == "editor-save") {
    static char text[50][127] = {"CD \\TOOLS", "", "RUN.BAT"};
    char* lines[50];
    for (int i = 0; i < 50; ++i) lines[i] = text[i];
    screen::set_key_table(screen::key_code_table());
    return with_keys({"<F1>", "A:\\OUT.TXT<RET>", "<F1>", "<F1>"}, [] { mark_done(); test::keys("<ESC>"); }, [&] {
      return editor::run_text_editor({.width = 126, .line_count = 50, .left = 7, .top = 8, .right = 72, .bottom = 20,
                                      .attr = 0x41, .title = "EDITOR", .exit_key = 'Z', .max_size = 496},
                                     lines);
    });
  }
  if (update == "install") {
    bool told = false;
    int rc = with_keys({"<TAB>", "<RET>", "<RET>"}, [&] {
      told = headless::screen_text().find("インストールは終了しました") != std::string::npos;
      if (told) mark_done();
      test::keys("<RET>");
    }, [] { return installer::run_zorvk(); });
    return rc == 0 && told ? 0 : 1;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crash_updates setup|run UPDATE DIR\n");
    return 2;
  }
  std::string dir = argv[3];
  headless::install();
  if (platform::dos::configure_drives(("A=" + dir).c_str(), dir.c_str()) != 0) return 2;
  int rc = std::string(argv[1]) == "setup" ? setup(argv[2], dir) : run(argv[2]);
  platform::dos::disk_reset();
  return rc;
}
