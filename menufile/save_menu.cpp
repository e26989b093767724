// ZORVE's save: the core's result as the progress and error texts of row 23.
//
// The Part's two messages stand for the menu file's create and write; the
// backup, which the save now never goes without, has its two messages in
// the same form, and a refusal for want of pieces names the text that no
// longer fits.
#include <cstdio>

#include "config/status_line.h"
#include "dos/file_names.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menufile/menu_texts.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace menufile {

namespace {

SaveResult g_last;

void show_error(const char* message) {
  config::show_message(message);
  screen::beep();
}

void show_failure(const SaveResult& r) {
  char message[2 * dos::kPathSize];
  switch (r.failure) {
    case SaveFailure::kNone: return;
    case SaveFailure::kTooManyPieces: {
      TextSpot spot = text_spot(r.first_over);
      std::snprintf(message, sizeof message, "メニューファイルの容量を超えています（項目%dの%s）"_sj, spot.item + 1,
                    spot.directory ? "ディレクトリ"_sj : "コマンド"_sj);
      break;
    }
    case SaveFailure::kBackupNotCreated:
      std::snprintf(message, sizeof message, "バックアップファイル生成エラー %d %s"_sj, r.err, r.backup);
      break;
    case SaveFailure::kBackupNotWritten:
      std::snprintf(message, sizeof message, "バックアップファイル書込みエラー %d %s"_sj, r.err, r.backup);
      break;
    case SaveFailure::kCreateFailed:
      std::snprintf(message, sizeof message, "メニューファイル生成エラー %d %s"_sj, r.err, r.path);
      break;
    case SaveFailure::kWriteFailed:
      std::snprintf(message, sizeof message, "メニューファイル書込みエラー %d"_sj, r.err);
      break;
  }
  show_error(message);
}

}  // namespace

int save_menu(const char* name) {
  config::show_message("メニューファイル書込み中"_sj);
  g_last = save_menu_file(menu, name);
  if (!g_last.ok()) {
    show_failure(g_last);
    return -1;
  }
  config::clear_message();
  return 0;
}

const SaveResult& last_save() { return g_last; }

}  // namespace menufile
