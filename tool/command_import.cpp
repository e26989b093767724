// Text import: an item's command replaced by the lines of a text file, one
// command a line, joined as the command editor joins its lines. The file
// name is asked for in a window above row 23 until a file opens or the user
// presses ESC.
//
// A line is one command however long it is (it is never cut into several),
// empty lines are skipped as the command editor skips them, and the
// command ends where the next whole character would pass 496 bytes.
#include "tool/command_editor.h"

#include "config/settings.h"
#include "config/status_line.h"
#include "dos/sjis_text.h"
#include "dos/text_lines.h"
#include "menufile/command_join.h"
#include "platform/clib.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/command_parts.h"
#include "tool/edit_fields.h"
#include "tool/layout.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"
#include "ui/window.h"

namespace tool {

namespace {

namespace clib = platform::clib;

constexpr int kMessageCells = 69;
constexpr uint8_t kGreenReversed = 0x85;
// The name field takes the longest DOS path (67 bytes); the window is wide
// enough to hold it inside its frame.
constexpr int kNameMax = 67;
constexpr int kLeft = 7, kTop = 18, kRight = 8 + kNameMax, kBottom = 20;

void message(const char* text) { config::show_status(0, screen::kYellow, text, kMessageCells); }

// The file's lines joined into text; false when the file does not open.
bool read_command_file(const char* name, char* text) {
  clib::Stream* file = clib::fopen(name, "r");
  if (!file) return false;
  char result[menufile::kCommandTextSize];
  menufile::CommandJoiner joiner(result, kCommandMax);
  char line[dos::kLineBuffer];
  while (dos::read_line(line, sizeof line, file) && joiner.add(line)) {
  }
  clib::fclose(file);
  dos::copy_text(text, menufile::kCommandTextSize, result);
  return true;
}

// Asks for names until one opens or the user presses ESC.
void ask_and_read(int window, char* text) {
  char name[kNameMax + 1] = {};
  for (;;) {
    uint8_t attr = static_cast<uint8_t>(config::settings.data);
    screen::KeyCode key =
        ui::win_line_input(window, 0, 0, kNameMax, attr, 0, name, &insert_mode, 1, 0, idle_callback());
    if (key == screen::kKeyEscape) return;
    if (key != screen::kKeyReturn) continue;
    if (read_command_file(name, text)) return;
    message("ファイルが見つかりません"_sj);
    screen::beep();
  }
}

}  // namespace

void import_command_file(char* text) {
  int window = ui::win_open(0, kLeft, kTop, kRight, kBottom, kGreenReversed, "読み込みファイル名"_sj);
  if (window < 0) {
    message("メモリーが足りません"_sj);
    screen::beep();
    hold_message_until_key();
    return;
  }
  ui::win_put_text(window, 53, 1, kGreenReversed, "ESC：中断"_sj);
  ask_and_read(window, text);
  message("");
  ui::win_close(window);
}

}  // namespace tool
