// The command editor: an item's command shown in the full-screen text
// editor one part per line, and joined back when the user leaves it.
//
// A command that does not fit the lines (50 parts or more, or a part longer
// than a line) is not opened at all, so that nothing of it is cut. A joined
// text longer than a command may be opens the editor again on the same
// lines; when the user then hands the lines back as they were (ESC, or f10
// without a change), the edit is given up and the command stays as it was,
// so that there is always a way out.
#include "tool/command_editor.h"

#include "config/settings.h"
#include "config/status_line.h"
#include "editor/text_editor.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "tool/command_parts.h"
#include "tool/edit_fields.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

constexpr int kLeft = 7, kTop = 8, kRight = 72, kBottom = 20;
constexpr const char* kEditorTitle = "　　　　　　コマンド・エディタ"_sj;
constexpr const char* kEditorHelp = "ESC：中断　F1：ﾌｧｨﾙ　F7：削除　F8：保存　F9：複写　F10：終了"_sj;

CommandLines editor_lines;
CommandLines opened_lines;  // the lines as the editor was last opened on them
char work_area[kWorkAreaSize];


// A message that the field on row 23 would cover at once: it stays, with
// a beep, until a key is waiting.
void refuse(const char* text) {
  config::show_message(text);
  screen::beep();
  hold_message_until_key();
}

enum class Outcome { kJoined, kGivenUp, kNoEditor };

// Runs the editor until its lines join into a command short enough.
Outcome edit_until_short_enough() {
  for (;;) {
    opened_lines = editor_lines;
    int result = editor::run_text_editor({.width = kCommandLineWidth,
                                          .line_count = kCommandLines,
                                          .left = kLeft,
                                          .top = kTop,
                                          .right = kRight,
                                          .bottom = kBottom,
                                          .attr = static_cast<uint8_t>(config::settings.editor),
                                          .title = kEditorTitle,
                                          .exit_key = screen::kKeyF10,
                                          .max_size = kCommandMax,
                                          .help = kEditorHelp,
                                          .idle = idle_callback(),
                                          .joined_length = joined_command_length},
                                         editor_lines.ptr);
    if (result != 0) return Outcome::kNoEditor;
    if (join_command_lines(editor_lines, work_area) <= kCommandMax) return Outcome::kJoined;
    if (editor_lines == opened_lines) return Outcome::kGivenUp;
    config::show_message("テキストが長過ぎます"_sj);
    screen::beep();
  }
}

}  // namespace

void run_command_editor(char* text) {
  SplitResult split = split_command(text, editor_lines);
  if (split == SplitResult::kTooManyParts) return refuse("コマンドが多過ぎてエディタに入りません"_sj);
  if (split == SplitResult::kPartTooLong) return refuse("126バイトを超えるコマンドはエディタに入りません"_sj);
  int16_t remembered = edit_position;
  edit_position = kCommandEditorPosition;
  show_key_labels();
  Outcome outcome = edit_until_short_enough();
  config::show_message("");
  if (outcome == Outcome::kJoined) sjis::copy_text(text, menufile::kCommandTextSize, work_area);
  edit_position = remembered;
  show_key_labels();
  if (outcome == Outcome::kNoEditor) refuse("メモリーが足りません"_sj);
}

}  // namespace tool
