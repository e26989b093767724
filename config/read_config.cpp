// Reading ZORVA.CNF: the settings at start, and the setting lines and key
// definitions when the function-key editor opens.
#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "config/status_line.h"
#include "dos/field_reader.h"
#include "int21/clib.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace config {

namespace {

namespace clib = platform::clib;

// Every field buffer holds a whole line as read.
constexpr int kLineSize = kLineRead + 1;

// A field list of up to three entries over its own buffers.
struct FieldList {
  char buffer[3][kLineSize];
  char* buffers[3] = {buffer[0], buffer[1], buffer[2]};
  const char* fields[3];
  // Field k as text ("" for a none field).
  const char* text(int k) const { return fields[k] ? fields[k] : ""; }
};

void clear_key_definitions() {
  std::memset(key_labels, 0, sizeof key_labels);
  std::memset(key_strings, 0, sizeof key_strings);
}

// A definition line of n fields: the label and the string are its last two
// (of the first three: a longer line is read by its first three fields).
void take_definition(const FieldList& list, int n, int key) {
  int last = n > 3 ? 3 : n;
  sjis::copy_text(key_labels[key], kKeyLabelSize, list.text(last - 2));
  sjis::copy_text(key_strings[key], kKeyStringSize, list.text(last - 1));
}

}  // namespace

int read_config() {
  clib::Stream* file = clib::fopen(config_path, "r");
  if (!file) {
    char message[dos::kPathSize + 64];
    std::snprintf(message, sizeof message, "%s ファイル読み込みエラー %d"_sj, config_path, clib::last_errno());
    show_message(message);
    screen::beep();
    return -1;
  }
  static FieldList list;
  int n;
  while ((n = dos::read_whole_line_fields(file, kLineSize, list.buffers, 2, list.fields)) >= 0) {
    if (n == 1 && list.fields[0]) apply_setting(list.fields[0], settings);
  }
  clib::fclose(file);
  return 0;
}

void read_key_definitions() {
  clear_key_definitions();
  clib::Stream* file = clib::fopen(config_path, "r");
  if (!file) return;
  static FieldList list;
  int lines = 0;
  int keys = 0;
  int n;
  while ((n = dos::read_whole_line_fields(file, kLineSize, list.buffers, 3, list.fields)) >= 0) {
    if (n == 1 && list.fields[0] && list.fields[0][0] != ';' && lines < kSettingLineMax) {
      sjis::copy_text(setting_lines[lines++], kSettingLineSize, list.text(0));
    } else if (n >= 2 && keys < kKeyDefinitions) {
      take_definition(list, n, keys++);
    }
  }
  setting_line_count = lines;
  clib::fclose(file);
}

}  // namespace config
