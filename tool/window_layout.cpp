// The window layout: the menu in a framed window of two columns of ten
// items (columns 1-77, rows 1-13), its head line on row 2, the title and
// status line on row 0 and the current directory on row 22.
#include "config/config_file.h"
#include "config/settings.h"
#include "menufile/menu_model.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "tool/directory_shell.h"
#include "tool/display_parts.h"
#include "tool/menu_display.h"
#include "tool/title_line.h"

namespace tool {

namespace {

constexpr int kLeft = 1, kTop = 1, kRight = 77, kBottom = 13;
constexpr int kDivider = 39;
constexpr int kHeadRow = 2;

constexpr ItemColumns kHalves[2] = {{2, 5, 25, 26}, {40, 43, 63, 64}};
constexpr HeadFields kHead = {kHeadRow, 3, 14, 48, 16, 68};

// Row 2 blanked in the highlight, with the brackets of the four texts.
void draw_head_line() {
  uint8_t hl = menufile::menu_highlight;
  screen::clear_cells(2, kHeadRow, hl, 75);
  screen::put_text(2, kHeadRow, hl, "[        ]");
  screen::put_text(13, kHeadRow, hl, "[                              ]");
  screen::put_text(47, kHeadRow, hl, "[                ]  [        ]");
}

void draw_window(uint8_t attr) {
  if (config::ascii_frames()) {
    screen::draw_box_ascii(kLeft, kTop, kRight, kBottom, attr);
    screen::draw_vline_ascii(kDivider, kTop + 2, kBottom, attr);
  } else {
    screen::draw_box(kLeft, kTop, kRight, kBottom, attr, 1);
    screen::draw_vline(kDivider, kTop + 2, kBottom, attr, 0);
  }
}

}  // namespace

void draw_frame_window(int with_row24) {
  uint8_t attr = menu_colour();
  draw_window(attr);
  draw_head_line();
  draw_item_frames(0, kHalves, attr);
  show_title_line();
  screen::clear_cells(68, 22, attr, 11);
  if (with_row24) draw_row24();
}

void draw_menu_window() {
  draw_head_line();
  draw_head_texts(kHead, menufile::menu_highlight);
  show_current_directory(screen::kWhite, screen::kWhite);
  draw_item_texts(0, kHalves, static_cast<uint8_t>(config::settings.data));
}

}  // namespace tool
