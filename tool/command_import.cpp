// Text import: an item's command replaced by the lines of a text file, one
// command a line, joined as the command editor joins its lines. The file
// name is asked for in a window above row 23 until a file opens or the user
// presses ESC.
//
// A line is one command however long it is (it is never cut into several),
// empty lines are skipped as the command editor skips them, and the
// command ends where the next whole character would pass 496 bytes.
//
// A UTF-8 file is converted (dos/text_reader.h); row 23 then says so, and
// names the first line that had a character without a Shift-JIS code,
// which became "?".
#include <cstdio>

#include "tool/command_editor.h"

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/text_reader.h"
#include "menufile/command_join.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "tool/command_parts.h"
#include "tool/edit_fields.h"
#include "tool/key_maps.h"
#include "tool/layout.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"
#include "ui/window.h"

namespace tool {

namespace {

constexpr uint8_t kGreenReversed = screen::reversed(screen::kGreen);
// The name field takes the longest DOS path (67 bytes); the window is wide
// enough to hold it inside its frame.
constexpr int kNameMax = 67;
constexpr int kLeft = 7, kTop = 18, kRight = 8 + kNameMax, kBottom = 20;


// What the import has to say about a UTF-8 file once its window is closed.
struct Conversion {
  bool utf8 = false;
  int first_replaced = 0;  // the first line with a character stored as "?"
  bool more_replaced = false;
};

// The longest line read: longer ones fill a command in any case.
constexpr int kLineMax = 515;

// The file's lines joined into text; false when the file does not open.
bool read_command_file(const char* name, char* text, Conversion* conversion) {
  dos::TextReader reader;
  if (dos::open_text_reader(name, &reader) != 0) return false;
  conversion->utf8 = reader.utf8;
  char result[menufile::kCommandTextSize];
  menufile::CommandJoiner joiner(result, kCommandMax);
  char line[kLineMax + 1];
  bool more = true;
  while (more && dos::read_text_line(&reader, line, sizeof line)) {
    more = joiner.add(line);
    if (reader.replaced == 0) continue;
    if (conversion->first_replaced) conversion->more_replaced = true;
    else conversion->first_replaced = reader.line;
  }
  dos::close_text_reader(&reader);
  sjis::copy_text(text, menufile::kCommandTextSize, result);
  return true;
}

// Asks for names until one opens or the user presses ESC.
void ask_and_read(int window, char* text, Conversion* conversion) {
  char name[kNameMax + 1] = {};
  for (;;) {
    uint8_t attr = static_cast<uint8_t>(config::settings.data);
    screen::KeyCode key = ui::win_line_input(
        window, {.maxlen = kNameMax,
                 .attr = attr,
                 .buffer = name,
                 .insert = &insert_mode,
                 .idle = idle_callback(),
                 .key_map = &kImportKeys});
    if (key == screen::kKeyEscape) return;
    if (key != screen::kKeyReturn) continue;
    if (read_command_file(name, text, conversion)) return;
    config::show_message("ファイルが見つかりません"_sj);
    screen::beep();
  }
}

// Row 23 after a UTF-8 file, until the next key: that it was converted, and
// where characters became "?" (with a beep).
void report_conversion(const Conversion& c) {
  if (!c.utf8) return;
  if (c.first_replaced == 0) {
    config::show_message("UTF-8 のファイルを Shift-JIS に変換しました"_sj);
  } else {
    char text[config::kStatusWidth + 1];
    std::snprintf(text, sizeof text, c.more_replaced ? "UTF-8 から変換、Shift-JIS にない文字は ? に（%d行目ほか）"_sj
                                                     : "UTF-8 から変換、Shift-JIS にない文字は ? に（%d行目）"_sj,
                  c.first_replaced);
    config::show_message(text);
    screen::beep();
  }
  hold_message_until_key();
}

}  // namespace

void import_command_file(char* text) {
  int window = ui::win_open(ui::kFrameSolid, kLeft, kTop, kRight, kBottom, kGreenReversed, "読み込みファイル名"_sj);
  if (window < 0) {
    config::show_message("メモリーが足りません"_sj);
    screen::beep();
    hold_message_until_key();
    return;
  }
  ui::win_put_text(window, 53, 1, kGreenReversed, "ESC：中断"_sj);
  Conversion conversion;
  ask_and_read(window, text, &conversion);
  config::show_message("");
  ui::win_close(window);
  report_conversion(conversion);
}

}  // namespace tool
