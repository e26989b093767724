// The menu.com reader.
#include "converter/menu_input.h"

#include <cstring>

#include "converter/fit_text.h"
#include "converter/item_line.h"
#include "dos/text_reader.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "terminal/session.h"

namespace converter {

namespace {

constexpr const char* kRecord = "%%MENU%%";
constexpr int kHeaderLimit = 20;

bool read(MenuInput* in, char* line) { return dos::read_text_line(&in->reader, line, kLineSize); }

// What happened to the line just read, when it is one that is used.
void report_line(const MenuInput* in) {
  // Off during the counting pass, which reads the same lines first; otherwise each message would
  // appear twice.
  if (!in->report) return;
  const dos::TextReader& r = in->reader;
  if (r.cut) {
    platform::printf_stdout("\a%dバイトを超える行の残りを読み飛ばしました \"%s\" %d行目\n"_sj, kLineSize - 1, in->path,
                            r.line);
  }
  if (r.replaced > 0) {
    platform::printf_stdout("\aShift-JIS にない文字を ? にしました \"%s\" %d行目\n"_sj, in->path, r.line);
  }
}

// Closes the reader on errors found after a successful open, so the caller closes only after
// InputError::None. A failed open returns directly instead.
InputError fail(MenuInput* in, InputError e) {
  close_menu_input(in);
  return e;
}

}  // namespace

InputError open_menu_input(const char* path, bool report, MenuInput* in) {
  in->path = path;
  in->report = report;
  if (dos::open_text_reader(path, &in->reader) != 0) return InputError::NotFound;
  if (report && in->reader.utf8) {
    platform::printf_stdout("UTF-8 の入力メニューファイルを Shift-JIS に変換します \"%s\"\n"_sj, path);
  }
  char line[kLineSize];
  if (!read(in, line)) return fail(in, InputError::Empty);
  // The whole line must match; even a trailing blank makes it NoRecord.
  if (std::strcmp(line, kRecord) != 0) return fail(in, InputError::NoRecord);
  // Only lines starting with ';' directly after the record are comments. An empty line ends the
  // loop and becomes an empty title, and next_item treats a later ';' line as an item.
  do {
    if (!read(in, line)) return fail(in, InputError::NoTitle);
  } while (line[0] == ';');
  report_line(in);
  fit_text(line, menufile::kTitleSize - 1);
  sjis::copy_text(in->title, menufile::kTitleSize, line);
  return InputError::None;
}

void close_menu_input(MenuInput* in) { dos::close_text_reader(&in->reader); }

bool next_item(MenuInput* in, char* header, char* command) {
  char line[kLineSize];
  while (read(in, line)) {
    report_line(in);
    char* fields[2];
    int n = split_item_line(line, fields, 2);
    // A line without fields gets the empty string at its end as header, so a blank line still
    // takes a place in the menu.
    char* head = n > 0 ? fields[0] : line + std::strlen(line);
    fit_text(head, kHeaderLimit);
    size_t head_len = std::strlen(head);
    // By split_item_line's rule a 0x01 stays in a field only behind a lead byte. The test comes
    // after fit_text, so it sees the header as cut.
    if (head_len > 0 && head[head_len - 1] == kFieldSeparator) continue;
    sjis::copy_text(header, menufile::kItemHeaderSize, head);
    const char* cmd = n > 1 ? fields[1] : "";
    int len = sjis::copy_text(command, menufile::kCommandTextSize, cmd);
    // Removes one mark only: "DIR!!" becomes "DIR!". The byte 0x21 is below the Shift-JIS trail
    // range, so this cannot split a double-byte character.
    if (len > 0 && command[len - 1] == '!') command[len - 1] = 0;
    return true;
  }
  return false;
}

}  // namespace converter
