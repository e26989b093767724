// Writing the skeleton main menu, with the notices of a menu that exists
// and of one that was made, and the fatal errors.
#include "installer/main_menu.h"

#include <cstdint>
#include <cstring>

#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "installer/texts.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/skeleton_menu.h"
#include "screen/console.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace installer {

namespace {

namespace clib = platform::clib;

// Index after the last "\" or "/" of the path (after "X:" when it has
// none), never inside a double-byte character.
size_t directory_end(const char* path) {
  size_t end = path[0] && path[1] == ':' ? 2 : 0;
  for (size_t i = 0; path[i]; i += sjis::char_length(path, i)) {
    if ((path[i] == '\\' || path[i] == '/') && sjis::char_length(path, i) == 1) end = i + 1;
  }
  return end;
}

// The red box of a menu file that could not be made, then the end.
void menu_failure(const char* what, const char* name) {
  show_message_box(what, clib::strerror_text(clib::last_errno()), name, "インストールを中断します。"_sj, kRed);
  screen::beep();
  wait_for_enter();
  leave_installer(1);
}

int open_for_reading(const char* name) {
  return retrying_call([&] { return clib::open(name, platform::dos::kRead); }, [](int h) { return h < 0; },
                       retry_or_quit);
}

void close_handle(int handle) {
  retrying_status([&] { return clib::close(handle); }, retry_or_quit);
}

}  // namespace

int path_directory(char* destination, size_t size, const char* path) {
  int n = sjis::TextBuilder(destination, static_cast<int>(size)).append(path, static_cast<int>(directory_end(path))).length();
  bool drive = n > 1 && destination[1] == ':';
  bool keeps_separator = drive ? n <= 3 : n <= 1;
  if (!keeps_separator && sjis::ends_with_backslash(destination, static_cast<size_t>(n))) destination[--n] = 0;
  return n;
}

void menu_file_name(char* destination, size_t size, const char* main_menu_file) {
  sjis::TextBuilder out(destination, static_cast<int>(size));
  out.append(main_menu_file);
  const char* name = main_menu_file + directory_end(main_menu_file);
  const char* dot = std::strrchr(name, '.');
  if (!dot) {
    out.append(".MNU");
  } else if (dot[1] == 0) {
    out.append("MNU");
  }
}

void create_main_menu() {
  const char* file = install_form.main_menu_file;
  char name[kValueSize + 8];
  menu_file_name(name, sizeof name, file);
  uint8_t image[menufile::kSkeletonLength];
  char dir[kValueSize];
  path_directory(dir, sizeof dir, file);
  menufile::build_skeleton_menu(image, sizeof image, dir);
  set_error_drive(file);
  int existing = open_for_reading(name);
  if (installer_ended()) return;
  if (existing >= 0) {
    close_handle(existing);
    show_and_wait("メニューファイルが既に存在します。"_sj, "メニューファイルの作成を取り止めました。"_sj, "", "",
                  kYellow, true, kHelpEnterToGoOn);
    return;
  }
  int handle = retrying_call([&] { return clib::creat(name); }, [](int h) { return h < 0; }, retry_or_quit);
  if (installer_ended()) return;
  if (handle < 0) return menu_failure("メニューファイルが生成できません。"_sj, name);
  int written = retrying_count([&] { return clib::write(handle, image, sizeof image); },
                               static_cast<int>(sizeof image), retry_or_quit);
  if (written != static_cast<int>(sizeof image) || installer_ended()) {
    // Dropped whole: a partial menu would stop a later installation from
    // writing it.
    int failure = written >= 0 ? clib::kENOSPC : clib::last_errno();
    clib::abandon(handle);
    clib::errno_ref() = failure;
    if (!installer_ended()) menu_failure("メニューファイルが作成できません。"_sj, name);
    return;
  }
  // The close gives the bytes the file's name; once it fails the handle is
  // gone, so it is not tried again.
  if (clib::close(handle) != 0) return menu_failure("メニューファイルが作成できません。"_sj, name);
  if (installer_ended()) return;
  show_and_wait("メインメニューの枠のみを作成しました。"_sj,
                "ＺＯＲＶＡ立ち上げ後にメニューの内容を登録してください。"_sj, "", "", kYellow, false,
                kHelpEnterToGoOn);
}

}  // namespace installer
