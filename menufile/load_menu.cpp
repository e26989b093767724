// The loader: the current layout and the two older ones, the colour rule
// and the composing of the item texts.
//
// The image is cleared before a file is read, so that a file shorter than
// the layout (as every file is that this system writes) leaves zeros behind
// it and never a part of the menu loaded before.
#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/file_services.h"
#include "menufile/menu_image.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "platform/clib.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace menufile {

namespace {

namespace clib = platform::clib;

constexpr int kPathSize = 261;
constexpr int kDenyNone = 0x40;  // the open mode that lets others read and write the file too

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

int read_image(int handle) {
  if (clib::read(handle, &menu.file.header, kHeaderSize) < 0) {
    show_error("メニューファイル読込みエラー %d"_sj, clib::last_errno());
    return -1;
  }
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

}  // namespace

int load_menu(const char* name) {
  config::show_message("メニューファイル読込み中"_sj);
  char path[kPathSize];
  dos::default_extension(path, sizeof path, name, "MNU");
  int handle = clib::open(path, platform::dos::kRead | kDenyNone);
  if (handle < 0) {
    set_up_empty_menu();
    config::clear_message();
    return -1;
  }
  std::memset(&menu.file, 0, sizeof menu.file);
  int result = read_image(handle);
  clib::close(handle);
  // After a failed read the model still holds the texts of what was read,
  // never those of the menu before.
  finish_model();
  if (result != 0) return -1;
  config::clear_message();
  return 0;
}

}  // namespace menufile
