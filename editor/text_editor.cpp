// run_text_editor: checks the caller's sizes, copies the lines into the
// text buffer, opens the window, and runs the key loop until the exit key
// or ESC; the window closes and the buffer goes before it returns.
#include "editor/text_editor.h"

#include "editor/editor_session.h"
#include "editor/text_buffer.h"
#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "ui/critical_error.h"
#include "ui/window.h"

namespace editor {

namespace {

constexpr uint8_t kBlank = 0x20;

// The text buffer with every line in it; false when none can be made.
bool make_buffer(EditorSession& s) {
  const EditorLines& lines = s.lines;
  s.buffer = create_text_buffer(lines.width, lines.count);
  if (s.buffer < 0) return false;
  set_buffer_view(s.buffer, s.frame.left + 5, s.frame.top + 2, s.frame.right - 1, s.frame.bottom - 1);
  buffer_fill_area(s.buffer, 0, 0, lines.width - 1, lines.count - 1, kTextAttr, kBlank);
  write_lines_from(s, 0);
  return true;
}

// The key map's title: the editor's title without the blanks that place it
// in the frame.
const char* map_title(const char* title) {
  static constexpr const char* kWideBlank = "　"_sj;
  while (title[0] == kWideBlank[0] && title[1] == kWideBlank[1]) title += 2;
  while (*title == ' ') ++title;
  return *title ? title : "テキスト・エディタ"_sj;
}

}  // namespace

uint8_t contrast_attribute(uint8_t attr) {
  // By colour code: black (no entry of its own) gets cyan, like most colours.
  static constexpr uint8_t kContrast[8] = {0xA1, 0xA1, 0x61, 0xE1, 0xA1, 0x81, 0xA1, 0xA1};
  return kContrast[attr >> 5];
}

int run_text_editor(const TextEditorOptions& o, char* const* lines) {
  if (o.width < 1 || o.width > kMaxEditorWidth || o.line_count < 1 || o.line_count > kMaxEditorLines) {
    return kEditorTooLarge;
  }
  if (o.right - o.left - 5 < 1 || o.bottom - o.top - 2 < 1) return kEditorTooLarge;
  EditorSession s{};
  s.frame = {static_cast<int16_t>(o.left), static_cast<int16_t>(o.top), static_cast<int16_t>(o.right),
             static_cast<int16_t>(o.bottom)};
  s.attr = o.attr;
  s.title = o.title;
  s.help = o.help;
  s.exit_key = o.exit_key;
  s.max_size = o.max_size;
  s.idle = o.idle;
  s.text_width = o.right - o.left - 5;
  s.visible_rows = o.bottom - o.top - 2;
  s.contrast = contrast_attribute(o.attr);
  s.lines.load(o.width, o.line_count, lines);
  s.lines.joined_length = o.joined_length;
  if (!make_buffer(s)) return kEditorNoBuffer;
  s.window = ui::win_open(ui::kFrameSolid, o.left, o.top, o.right, o.bottom, o.attr | screen::kReverse, "");
  if (s.window < 0) {
    free_text_buffer(s.buffer);
    return s.window;
  }
  draw_layout(s);
  ui::install_critical_handler(1);
  screen::KeyRows<3> leaving;
  leaving.add_code(o.exit_key, "終了：編集した内容で戻る"_sj);
  leaving.add_code(screen::kKeyEscape, "中断：編集をやめて元のまま戻る"_sj);
  screen::KeyMap map{map_title(o.title), {leaving.span(), editing_key_rows(), {}}};
  screen::KeyMapScope map_shown(map);
  while (!s.done) {
    refresh(s);
    uint16_t character = 0;
    screen::KeyCode key = screen::wait_key(&character, o.idle);
    handle_key(s, key, static_cast<uint8_t>(character));
  }
  if (s.give_back) s.lines.store(lines);
  ui::win_close(s.window);
  free_text_buffer(s.buffer);
  return 0;
}

}  // namespace editor
