// The full-screen layout: a ruled table over rows 0-21, the menu's head
// line on row 0, two halves of ten items on the even rows 2-20, the current
// directory on row 22 and the program's version on row 23.
#include "config/config_file.h"
#include "config/settings.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "tool/directory_shell.h"
#include "tool/display_parts.h"
#include "tool/menu_display.h"

namespace tool {

namespace {

constexpr int kRuleTop = 1, kRuleBottom = 21;
constexpr int kColumnRules[] = {0, 3, 40, 43, 79};
constexpr int kVersionCol = 68, kVersionRow = 23;

constexpr ItemColumns kHalves[2] = {{1, 5, 25, 26}, {41, 45, 65, 66}};
constexpr HeadFields kHead = {0, 1, 13, 47, 18, 71};

void draw_grid(uint8_t attr) {
  bool ascii = config::ascii_frames();
  for (int row = kRuleTop; row <= kRuleBottom; row += 2) {
    ascii ? screen::draw_hline_ascii(0, 79, row, attr) : screen::draw_hline(0, 79, row, attr);
  }
  for (int col : kColumnRules) {
    ascii ? screen::draw_vline_ascii(col, kRuleTop, kRuleBottom, attr)
          : screen::draw_vline(col, kRuleTop, kRuleBottom, attr, 1);
  }
}

}  // namespace

void draw_frame_full(int with_row24) {
  uint8_t attr = menu_colour();
  draw_grid(attr);
  screen::put_text(0, 0, attr,
                   "[        ]  [                              ]  [                  ]    [        ]");
  draw_item_frames(1, kHalves, attr);
  put_program_version(kVersionCol, kVersionRow, attr);
  if (with_row24) draw_row24();
}

void draw_menu_full() {
  uint8_t data = static_cast<uint8_t>(config::settings.data);
  draw_head_texts(kHead, screen::kWhite);
  show_current_directory(data, data);
  draw_item_texts(1, kHalves, screen::kWhite);
}

}  // namespace tool
