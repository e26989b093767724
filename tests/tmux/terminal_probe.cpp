// A small full-screen program for the real-terminal test: it sets the
// window title "ZORVA probe", draws a known screen through the screen
// library (a rounded box with a joined divider, kanji across the box's
// edge, half-width katakana, several colours) and shows the KeyCode,
// character and shift state of every key it reads, one numbered line per
// key. 'q' ends it; the test ends it with signals.
#include <cstdio>

#include "screen/screen.h"
#include "sjis/literal.h"
#include "terminal/session.h"

namespace {

constexpr int kLogTop = 14;
constexpr int kLogRows = 10;

void draw_known_screen() {
  screen::clear_screen();
  screen::put_text(0, 0, screen::kWhite, "ZORVA terminal probe");
  uint8_t cyan = screen::colour_attribute(5);
  screen::draw_box(2, 2, 60, 12, cyan, 1);
  screen::draw_hline_joined(2, 60, 6, cyan, 1);
  screen::put_text(4, 3, screen::kWhite, "メニュー表示"_sj);
  screen::put_text(59, 4, screen::kWhite, "漢字"_sj);  // over the right edge
  screen::put_text(4, 8, screen::kYellow, "ﾌｧｲﾙ ﾒﾆｭｰ"_sj);
  const char* names[] = {"BLUE", "RED", "MAGENTA", "GREEN", "CYAN", "YELLOW", "WHITE"};
  for (int c = 1; c <= 7; ++c) screen::put_text(4 + 8 * (c - 1), 10, screen::colour_attribute(c), names[c - 1]);
  screen::put_text(4, 11, screen::kWhite | screen::kReverse, "REVERSE");
  screen::put_text(0, kLogTop - 1, screen::kWhite, "keys:");
}

void show_key(int n, screen::KeyCode code, uint16_t character, uint8_t shift) {
  char line[48];
  std::snprintf(line, sizeof line, "#%d code=%04X char=%04X shift=%d", n, static_cast<uint16_t>(code), character,
                shift & 1);
  screen::put_field(0, kLogTop + (n - 1) % kLogRows, screen::kWhite, line, 40);
}

}  // namespace

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Terminal);
  screen::FunctionKeyTable user;
  screen::get_key_table(&user);
  screen::set_key_table(screen::key_code_table());
  screen::console_text(screen::kCursorOff);
  platform::set_window_title("ZORVA probe");
  draw_known_screen();
  for (int n = 1;;) {
    uint16_t character = 0;
    screen::KeyCode code = screen::poll_key(&character);
    if (code == screen::kNoKey) continue;
    show_key(n++, code, character, screen::get_shift_state());
    if (code == screen::kPrintable && character == 'q') break;
  }
  screen::set_key_table(user);
  screen::clear_screen();
  platform::end_program(0);
}
