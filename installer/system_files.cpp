// Copying the system files, the names scrolling in rows 20-22 under the
// blinking "copying" line, and the failure report.
#include "installer/system_files.h"

#include <cstring>

#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/retrying_copy.h"
#include "installer/start_up.h"
#include "installer/texts.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace installer {

// Copies these files one by one and keeps each result under the file's index here, so the order of
// the list also decides on which report line a failed name appears. A failed copy does not stop
// the loop. Only an ended run does, and it leaves without a report.
const char* const system_file_list[kSystemFileCount] = {
    "ZORVA.COM",    "ZORVA.EXE",    "ZORVE.EXE",    "ZORVL.EXE",    "ZORVK.EXE", "ZORVX.EXE",
    "ZORVA.CNF",    "ZORVA.TXT",    "ZORVKDOC.TXT", "ZORVABEG.TXT", "ZORVADOC.TXT", "ZORVEDOC.TXT",
    "ZORVXDOC.TXT", "ZORVA.ICO",    "ZORVA2.ICO",   "ZORVAICO.TXT",
};

const char* const ram_disk_file_list[kRamDiskFileCount] = {
    "ZORVA.COM", "ZORVA.EXE", "ZORVE.EXE", "ZORVA.CNF", "ZORVA.HIS",
};

namespace {

constexpr int kListFirstRow = 20;
constexpr int kListLastRow = 22;

// The failed names of files first..last-1 joined with ",".
void join_failed(const int results[], int first, int last, sjis::TextBuilder& out) {
  for (int i = first; i < last; ++i) {
    // Any non-zero result counts, so a file copied whole but without its time stamp
    // (kCopyTimeNotSet) is listed too.
    if (results[i] == 0) continue;
    if (out.length() > 0) out.append(",");
    out.append(system_file_list[i]);
  }
}

}  // namespace

void failure_lines(const int results[kSystemFileCount], char lines[3][kLineBuffer]) {
  sjis::TextBuilder first(lines[0], kLineBuffer);
  sjis::TextBuilder second(lines[1], kLineBuffer);
  lines[2][0] = 0;
  join_failed(results, 0, 8, first);
  join_failed(results, 8, kSystemFileCount, second);
  // Seven failures among the first eight names take 63 + 6 commas = 69 cells and fit; all eight
  // take 79, so both lists are joined and wrapped over the lines filled above.
  if (first.length() <= kMessageWidth && second.length() <= kMessageWidth) return;
  char all[256];
  sjis::TextBuilder joined(all, sizeof all);
  join_failed(results, 0, kSystemFileCount, joined);
  wrap_text(all, lines, 3, ',');
}

void scroll_region_up(int left, int top, int right, int bottom) {
  // One row is moved at a time, so right - left + 1 must not exceed this.
  constexpr int kMaxCells = 80;
  uint16_t codes[kMaxCells];
  uint16_t attrs[kMaxCells];
  // Runs downwards so that each row is read before it is overwritten.
  for (int row = top; row < bottom; ++row) {
    screen::save_area(left, row + 1, right, row + 1, codes, attrs);
    screen::restore_area(left, row, right, row, codes, attrs);
  }
  for (int col = left; col <= right; ++col) screen::put_cell_code(col, bottom, ' ');
}

void copy_system_files() {
  show_message_box("ファイルをコピーしています。"_sj, "", "", "", kWhiteBlink);
  int results[kSystemFileCount];
  int row = kListFirstRow;
  for (int i = 0; i < kSystemFileCount; ++i) {
    const char* name = system_file_list[i];
    screen::put_field(kMessageCol, row, kWhite, name, kMessageWidth);
    char target[kValueSize + 16];
    sjis::TextBuilder path(target, sizeof target);
    append_separator(path.append(install_form.install_dir)).append(name);
    set_error_drive(install_form.install_dir);
    results[i] = copy_file_retrying(name, target, 0, retry_or_quit);
    // The results after i are still unset here, so the report below must not be reached.
    if (installer_ended()) return;
    // Files 1 to 3 go on rows 20, 21 and 22; from the third on, the rows scroll after each copy
    // and the next name is again written on 22.
    if (row < kListLastRow) {
      ++row;
    } else {
      scroll_region_up(4, kListFirstRow, 75, kListLastRow);
    }
  }
  // The first failure found triggers one report that covers them all.
  for (int r : results) {
    if (r == 0) continue;
    char lines[3][kLineBuffer];
    failure_lines(results, lines);
    show_and_wait("コピーに失敗したファイルがありました。"_sj, lines[0], lines[1], lines[2], kRed, true,
                  kHelpEnterToGoOn);
    return;
  }
}

}  // namespace installer
