// The loader: the current layout and the two older ones, the colour rule,
// the composing of the item texts and the warning for a damaged file.
//
// The image is cleared before a file is read, so that a file shorter than
// the layout (as every file is that this system writes) leaves zeros behind
// it and never a part of the menu loaded before. A damaged file (see
// menu_damage.h) is loaded as far as it goes, with a warning that stays on
// row 23.
#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/file_services.h"
#include "int21/clib.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_image.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

#include "dos/file_names.h"

namespace menufile {

namespace {

namespace clib = platform::clib;


void show_error(const char* format, int err) {
  char message[128];
  std::snprintf(message, sizeof message, format, err);
  config::show_message(message);
  screen::beep();
}

// Reads at most n bytes of body (fewer is normal: files end after their
// last piece).
int read_body(int handle, int n) {
  if (clib::read(handle, &menu.file.body, static_cast<unsigned>(n)) < 0) {
    show_error("メニューファイル読込みエラー %d"_sj, clib::last_errno());
    return -1;
  }
  return 0;
}

// Reads the file into the image; *first_byte gets the byte that names its
// layout.
int read_image(int handle, uint8_t* first_byte) {
  if (clib::read(handle, &menu.file.header, kHeaderSize) < 0) {
    show_error("メニューファイル読込みエラー %d"_sj, clib::last_errno());
    return -1;
  }
  *first_byte = menu.file.header.version;
  const OldLayout* old = old_layout(layout_of(menu.file.header.version));
  if (!old) return read_body(handle, kBodySize);
  move_old_header(menu.file, *old);
  if (clib::lseek(handle, old->body_offset, platform::dos::kFromStart) < 0) {
    show_error("メニューファイル位置付けエラー %d"_sj, clib::last_errno());
    return -1;
  }
  return read_body(handle, old->body_read);
}

void finish_model() {
  int code = finish_loaded_image(menu);
  set_menu_colour(code);
  default_colour = code;
}

LoadedFile g_loaded{};

// The file's length in bytes (the position is left at its start).
long file_length(int handle) {
  long length = clib::lseek(handle, 0, platform::dos::kFromEnd);
  clib::lseek(handle, 0, platform::dos::kFromStart);
  return length;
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
  g_loaded = LoadedFile{};
  char* path = g_loaded.path;
  dos::default_extension(path, sizeof g_loaded.path, name, "MNU");
  int handle = clib::open(path, platform::dos::kRead | platform::dos::kDenyNone);
  if (handle < 0) {
    set_up_empty_menu();
    config::clear_message();
    return -1;
  }
  std::memset(&menu.file, 0, sizeof menu.file);
  g_loaded.length = file_length(handle);
  uint8_t first_byte = 0;
  int result = read_image(handle, &first_byte);
  clib::close(handle);
  g_loaded.damaged = result == 0 && is_damaged(menu.file.body, body_offset_of(first_byte), g_loaded.length);
  // After a failed read the model still holds the texts of what was read,
  // never those of the menu before.
  finish_model();
  if (result != 0) return -1;
  if (g_loaded.damaged) {
    warn_damaged(name);
  } else {
    config::clear_message();
  }
  return 0;
}

}  // namespace menufile
