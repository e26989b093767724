// The saver: the backup copy, the texts cut into slots and pieces, one
// write of the image in the current layout.
//
// Before anything is done the pieces that all texts need are counted: when
// they are more than a file can number (128, since piece numbers are single
// bytes and only odd numbers are used), the save is refused and neither the
// file nor its backup is touched, so that no text is ever lost or cut.
//
// Creating the file empties it, so a write that then fails (a full disk)
// would leave neither the old menu nor the new one. The old bytes are
// therefore always somewhere: when the backup cannot be written whole, the
// menu file is not touched (and the half backup is removed); when the menu
// file's write fails, the old bytes are copied back from the backup, or,
// for a menu that had no file yet, the half-written file is removed.
#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/file_services.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menufile/menu_writer.h"
#include "platform/clib.h"
#include "platform/dos.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace menufile {

namespace {

constexpr int kPathSize = 261;
// Results of copy_file that matter here.
constexpr int kNoOldFile = -2;
constexpr int kBackupIncomplete = -4;
constexpr int kBackupWithoutTime = -5;  // complete, only its time stamp is not the old one

void show_error(const char* message) {
  config::show_message(message);
  screen::beep();
}

// Names the first text that no longer fits.
void refuse_overfull(int first_over) {
  TextSpot spot = text_spot(first_over);
  char message[128];
  std::snprintf(message, sizeof message, "メニューファイルの容量を超えています（項目%dの%s）"_sj, spot.item + 1,
                spot.directory ? "ディレクトリ"_sj : "コマンド"_sj);
  show_error(message);
}

void show_write_error(int err) {
  char message[64];
  std::snprintf(message, sizeof message, "メニューファイル書込みエラー %d"_sj, err);
  show_error(message);
}

// After a failed write over the menu file: the backup made just before
// holds its old bytes.
void put_old_bytes_back(const char* path, const char* backup, int copied) {
  if (copied == 0 || copied == kBackupWithoutTime) {
    dos::copy_file(backup, path, 0);
  } else if (copied == kNoOldFile) {
    platform::dos::remove(path);
  }
}

}  // namespace

int save_menu(const char* name) {
  config::show_message("メニューファイル書込み中"_sj);
  char path[kPathSize];
  char backup[kPathSize];
  dos::default_extension(path, sizeof path, name, "MNU");
  dos::replace_extension(backup, sizeof backup, name, "bak");
  int first_over;
  if (count_pieces(menu.texts(), &first_over) > kMaxPieces) {
    refuse_overfull(first_over);
    return -1;
  }
  // A new menu has nothing to copy, and a name whose extension is bak, its
  // own backup, is not copied at all; both go on.
  int copied = dos::copy_file(path, backup, 0);
  if (copied == kBackupIncomplete) {
    platform::dos::remove(backup);
    platform::clib::errno_ref() = platform::clib::kENOSPC;
    show_write_error(platform::clib::kENOSPC);
    return -1;
  }
  int counter = store_item_texts(menu.file, menu.texts(), nullptr);
  int err = 0;
  char message[kPathSize + 64];
  switch (write_menu_file(path, menu.file, counter, &err)) {
    case kCreateFailed:
      std::snprintf(message, sizeof message, "メニューファイル生成エラー %d %s"_sj, err, path);
      show_error(message);
      return -1;
    case kWriteFailed:
      put_old_bytes_back(path, backup, copied);
      show_write_error(err);
      return -1;
  }
  config::clear_message();
  return 0;
}

}  // namespace menufile
