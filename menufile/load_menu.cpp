// ZORVE's load: the loader's core on the one menu in memory, with the
// progress text, the error texts and the warning for a damaged file on
// row 23.
#include <cstdio>
#include <cstring>

#include "config/status_line.h"
#include "dos/file_names.h"
#include "int21/dos.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace menufile {

namespace {

LoadedFile g_loaded{};

void show_error(const char* format, int err) {
  char message[128];
  std::snprintf(message, sizeof message, format, err);
  config::show_message(message);
  screen::beep();
}

bool file_exists(const char* path) {
  int attributes;
  return platform::dos::get_attributes(path, &attributes) == 0;
}

// The warning that names the damaged file, and its backup when there is one.
void warn_damaged(const char* name) {
  char backup[dos::kPathSize];
  dos::replace_extension(backup, sizeof backup, name, "bak");
  char message[2 * dos::kPathSize + 64];
  if (file_exists(backup)) {
    std::snprintf(message, sizeof message, "メニューファイルが壊れています %s（%s あり）"_sj, g_loaded.path, backup);
  } else {
    std::snprintf(message, sizeof message, "メニューファイルが壊れています %s"_sj, g_loaded.path);
  }
  config::show_message(message);
  screen::beep();
}

}  // namespace

const LoadedFile& last_loaded() { return g_loaded; }

void forget_damage(const char* path) {
  if (std::strcmp(path, g_loaded.path) == 0) g_loaded.damaged = false;
}

int load_menu(const char* name) {
  config::show_message("メニューファイル読込み中"_sj);
  LoadResult r = load_menu_file(menu, name);
  g_loaded = r.file;
  if (r.failure == LoadFailure::kNoFile) {
    set_up_empty_menu();
    config::clear_message();
    return -1;
  }
  set_menu_colour(r.colour);
  default_colour = r.colour;
  if (r.failure == LoadFailure::kReadFailed) show_error("メニューファイル読込みエラー %d"_sj, r.err);
  if (r.failure == LoadFailure::kSeekFailed) show_error("メニューファイル位置付けエラー %d"_sj, r.err);
  if (r.failure != LoadFailure::kNone) return -1;
  if (g_loaded.damaged) {
    warn_damaged(name);
  } else {
    config::clear_message();
  }
  return 0;
}

}  // namespace menufile
