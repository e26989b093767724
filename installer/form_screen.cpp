// The screen layout, drawn once at start, and the values at rest.
#include "installer/form_screen.h"

#include <cstring>
#include <initializer_list>

#include "installer/install_form.h"
#include "installer/messages.h"
#include "int21/clib.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "zorva/version.h"

namespace installer {

namespace {


// Paints the installer's single screen and repaints single values from install_form.
// draw_form_screen lays down the title row, frames and labels, then fills in the values through
// the same show functions that can redraw one value later. The functions are keyed by position
// number: 1-6 and 8 are text fields, 7 is the saver's seconds, and 9 and 10 are two-way choices
// that share row 16. Nothing here changes the form's values.
struct Label {
  int row;
  const char* text;
};

// Eight labels serve ten positions: label 7 covers positions 7 and 8, label 8 covers 9 and 10. A
// text value sits one row below its label, so moving a label means changing text_row too.
const Label kLabels[] = {
    {2, "１．インストール先"_sj},
    {4, "２．メインメニューファイル"_sj},
    {6, "３．起動用バッチファイル"_sj},
    {8, "４．ＲＡＭディスク"_sj},
    {10, "５．テンポラリーファイル"_sj},
    {12, "６．ヒストリーファイル"_sj},
    {14, "７．スクリーンセーバ                      時間 [     ]秒"_sj},
    {16, "８．ﾊｰﾄﾞﾃﾞｨｽｸ･ﾘﾄﾗｸﾄ                      表示形式"_sj},
};

struct ChoiceWord {
  int col;
  const char* text;
};

const ChoiceWord kChoiceWords[] = {
    {27, "不使用"_sj}, {35, "使　用"_sj}, {57, "ｵｰﾊﾞﾗｯﾌﾟ"_sj}, {67, "ﾌﾙ･ｽｸﾘｰﾝ"_sj},
};

// Columns of the title row after the title where the source directory is
// shown, right-aligned.
constexpr int kSourceFirstCol = 40;
constexpr int kSourceLastCol = 77;

// The directory the files are copied from (the current one), at the right
// end of the title row; a path too long for the room keeps its tail.
void show_source_dir() {
  char cwd[81];
  if (!platform::clib::getcwd(cwd, sizeof cwd)) return;
  const char* label = "コピー元："_sj;
  // Shift-JIS bytes equal screen cells here, so strlen measures width: 38 cells less the label's
  // 10 leave 28 for the path.
  int room = kSourceLastCol - kSourceFirstCol + 1 - static_cast<int>(std::strlen(label));
  const char* shown = cwd;
  bool cut = false;
  // Whole characters are dropped from the front, and the first drop also reserves two cells for
  // "..". A 29-byte ASCII path therefore shrinks to its last 26 bytes, not 28.
  while (static_cast<int>(std::strlen(shown)) > room - (cut ? 2 : 0)) {
    shown += sjis::char_length(shown, 0);
    cut = true;
  }
  int width = static_cast<int>(std::strlen(label) + std::strlen(shown)) + (cut ? 2 : 0);
  int col = kSourceLastCol + 1 - width;
  print_at(col, 0, kCyan, "%s%s%s", label, cut ? ".." : "", shown);
}

}  // namespace

char* text_value(int pos) {
  InstallForm& f = install_form;
  switch (pos) {
    case 1: return f.install_dir;
    case 2: return f.main_menu_file;
    case 3: return f.batch_file;
    case 4: return f.ram_disk_dir;
    case 5: return f.temp_dir;
    case 6: return f.history_dir;
    case 8: return f.saver_command;
    default: return nullptr;
  }
}

int text_row(int pos) {
  // Position 1 gives row 3 and position 6 gives row 13; position 7 has no text row because its
  // number is shown on the label's row.
  if (pos >= 1 && pos <= 6) return 1 + 2 * pos;
  return pos == 8 ? 15 : -1;
}

// Any position but 9 yields display_form, so callers must pass 9 or 10. The columns and widths
// repeat those of kChoiceWords and must change with them.
Choice choice_of(int pos) {
  if (pos == 9) return {&install_form.retract, {27, 35}, 6};
  return {&install_form.display_form, {57, 67}, 8};
}

void show_text_value(int pos) { screen::put_field(kValueCol, text_row(pos), kWhite, text_value(pos), kValueWidth); }

void show_saver_seconds() {
  screen::clear_cells(kSaverSecondsCol, kSaverSecondsRow, kWhite, kSaverSecondsWidth);
  print_at(kSaverSecondsCol, kSaverSecondsRow, kWhite, "%5d", install_form.saver_seconds);
}

void show_choice(int pos, uint8_t selected, uint8_t other) {
  Choice c = choice_of(pos);
  // A value other than 1 counts as option 0, which keeps the index into col within its two
  // entries.
  int on = *c.value == 1 ? 1 : 0;
  screen::set_attr_run(c.col[on], kChoiceRow, selected, c.cells);
  screen::set_attr_run(c.col[1 - on], kChoiceRow, other, c.cells);
}

void draw_form_screen() {
  screen::clear_cells(0, 0, kCyan, 80);
  print_at(2, 0, kCyan, "   ZORVA Installer  ZORVK Ver.%s", zorva::kVersion);
  show_source_dir();
  screen::draw_box(3, 1, 76, 17, kCyan, 1);
  screen::draw_box(3, 18, 76, 23, kGreen, 1);
  // The brackets in columns 9 and 73 enclose the 63 value cells, 10 to 72.
  for (int row = 3; row <= 15; row += 2) {
    screen::put_text(9, row, kCyan, "[");
    screen::put_text(73, row, kCyan, "]");
  }
  for (const Label& l : kLabels) screen::put_text(5, l.row, kCyan, l.text);
  for (int pos : {1, 2, 3, 4, 5, 6, 8}) show_text_value(pos);
  show_saver_seconds();
  for (const ChoiceWord& w : kChoiceWords) screen::put_text(w.col, kChoiceRow, kWhite, w.text);
  // The choices come after their words, since writing the words in white would wipe out the
  // reversed option.
  show_choice(9, kWhiteReverse, kWhite);
  show_choice(10, kWhiteReverse, kWhite);
}

}  // namespace installer
