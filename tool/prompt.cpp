// The prompt edits a copy of menu_name; only Enter stores it, so text typed
// before any other key is dropped when the prompt starts again.
#include "tool/prompt.h"

#include <cstring>

#include "config/settings.h"
#include "menufile/menu_model.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/directory_shell.h"
#include "tool/key_maps.h"
#include "tool/layout.h"
#include "tool/menu_chain.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"

namespace tool {

namespace {

constexpr int kNameLength = 8;
constexpr uint8_t kLabelAttr = 0xC5;  // yellow, reversed

enum class Next { kAgain, kLoad, kQuit };

Next on_return(const char* buffer) {
  std::memcpy(menu_name, buffer, sizeof menu_name);
  return Next::kLoad;
}

Next on_layout(const char*) {
  toggle_layout();
  return Next::kAgain;
}

Next on_back(const char*) {
  if (pop_menu()) return Next::kLoad;
  screen::beep();
  return Next::kAgain;
}

Next on_next(const char*) {
  if (push_menu()) return Next::kLoad;
  screen::beep();
  return Next::kAgain;
}

Next on_quit(const char*) { return Next::kQuit; }

Next on_shell(const char*) {
  shell_escape();
  return Next::kAgain;
}

Next on_directory(const char*) {
  change_directory();
  return Next::kAgain;
}

struct PromptKey {
  screen::KeyCode key;
  Next (*act)(const char* buffer);
};

// Every other key starts the prompt again.
constexpr PromptKey kPromptKeys[] = {
    {screen::kKeyReturn, on_return}, {screen::kKeyF10, on_layout},  {screen::kKeyF7, on_back},
    {screen::kKeyF8, on_next},       {screen::kKeyF3, on_quit},     {screen::kKeyF5, on_shell},
    {screen::kKeyF6, on_directory},
};

// The name field: in the window's name bracket in the menu's colour, or at
// the head of the full-screen table in the reversed data colour.
screen::KeyCode read_name(char* buffer) {
  bool window = layout == 0;
  int col = window ? 3 : 1;
  int row = window ? 2 : 0;
  uint8_t attr = window ? menu_colour() : static_cast<uint8_t>(config::settings.data_reversed);
  return ui::line_input({.col = col,
                         .row = row,
                         .maxlen = kNameLength,
                         .attr = attr,
                         .buffer = buffer,
                         .insert = &insert_mode,
                         .bs_exits = true,
                         .idle = idle_callback(),
                         .key_map = mode_keys(edit_position)});
}

Next prompt_once() {
  edit_position = kPromptPosition;
  screen::put_text(0, 24, kLabelAttr, " ﾌｧｲﾙ "_sj);
  show_key_labels();
  char buffer[sizeof menu_name];
  std::memcpy(buffer, menu_name, sizeof buffer);
  screen::KeyCode key = read_name(buffer);
  for (const PromptKey& k : kPromptKeys) {
    if (k.key == key) return k.act(buffer);
  }
  return Next::kAgain;
}

}  // namespace

PromptResult run_prompt() {
  for (;;) {
    Next next = prompt_once();
    if (next == Next::kLoad) return PromptResult::kLoad;
    if (next == Next::kQuit) return PromptResult::kQuit;
  }
}

}  // namespace tool
