// The menu.com reader.
#include "converter/menu_input.h"

#include <cstring>

#include "converter/fit_text.h"
#include "converter/item_line.h"
#include "dos/text_lines.h"
#include "sjis/text.h"

namespace converter {

namespace {

namespace clib = platform::clib;

constexpr const char* kRecord = "%%MENU%%";
constexpr int kHeaderLimit = 20;

bool read(MenuInput* in, char* line) { return dos::read_line(line, kLineSize, in->file) != 0; }

InputError fail(MenuInput* in, InputError e) {
  close_menu_input(in);
  return e;
}

}  // namespace

InputError open_menu_input(const char* path, MenuInput* in) {
  in->file = clib::fopen(path, "r");
  if (!in->file) return InputError::NotFound;
  char line[kLineSize];
  if (!read(in, line)) return fail(in, InputError::Empty);
  if (std::strcmp(line, kRecord) != 0) return fail(in, InputError::NoRecord);
  do {
    if (!read(in, line)) return fail(in, InputError::NoTitle);
  } while (line[0] == ';');
  fit_text(line, menufile::kTitleSize - 1);
  sjis::copy_text(in->title, menufile::kTitleSize, line);
  return InputError::None;
}

void close_menu_input(MenuInput* in) {
  if (in->file) clib::fclose(in->file);
  in->file = nullptr;
}

bool next_item(MenuInput* in, char* header, char* command) {
  char line[kLineSize];
  while (read(in, line)) {
    char* fields[2];
    int n = split_item_line(line, fields, 2);
    char* head = n > 0 ? fields[0] : line + std::strlen(line);
    fit_text(head, kHeaderLimit);
    size_t head_len = std::strlen(head);
    if (head_len > 0 && head[head_len - 1] == kFieldSeparator) continue;
    sjis::copy_text(header, menufile::kItemHeaderSize, head);
    const char* cmd = n > 1 ? fields[1] : "";
    int len = sjis::copy_text(command, menufile::kCommandTextSize, cmd);
    if (len > 0 && command[len - 1] == '!') command[len - 1] = 0;
    return true;
  }
  return false;
}

}  // namespace converter
