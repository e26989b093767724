// The pieces of the menu display that both layouts share.
#include "tool/display_parts.h"

#include <cstdio>

#include "menufile/menu_model.h"
#include "screen/text_screen.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"
#include "zorva/version.h"

namespace tool {

namespace {

constexpr int kNameCells = 8;
constexpr int kTitleCells = 30;
constexpr int kHalfItems = 10;

// "%2d" pads 1 to 9 with a blank, so one-digit and two-digit numbers end in the same column.
void put_number(int col, int row, uint8_t attr, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", n);
  screen::put_text(col, row, attr, text);
}

}  // namespace

// The cells are cleared first so that a short text leaves no tail of a longer one shown there
// before.
void put_cut_field(int col, int row, uint8_t attr, const char* text, int width) {
  screen::clear_cells(col, row, attr, width);
  screen::put_text_n(col, row, attr, text, width);
}

// The bracket text holds twelve blanks where the command goes, so the frames must be drawn before
// draw_item_texts; drawn after it, they would blank the commands.
void draw_item_frames(int shown_layout, const ItemColumns (&halves)[2], uint8_t attr) {
  for (int i = 0; i < kHalfItems; ++i) {
    int row = item_row(shown_layout, i);
    for (int h = 0; h < 2; ++h) {
      // Both halves share the row: i = 3 gives number 4 on the left and 14 on the right.
      put_number(halves[h].number, row, attr, i + 1 + kHalfItems * h);
      screen::put_text(halves[h].bracket, row, attr, "[            ]");
    }
  }
}

void draw_item_texts(int shown_layout, const ItemColumns (&halves)[2], uint8_t attr) {
  const menufile::MenuModel& m = menufile::menu;
  for (int i = 0; i < kHalfItems; ++i) {
    int row = item_row(shown_layout, i);
    for (int h = 0; h < 2; ++h) {
      int item = i + kHalfItems * h;
      screen::put_field(halves[h].header, row, attr, m.file.body.item_header[item], kHeaderCells);
      put_cut_field(halves[h].command, row, attr, m.item_command_text[item], kCommandCells);
    }
  }
}

void draw_head_texts(const HeadFields& f, uint8_t attr) {
  const menufile::MenuFile& m = menufile::menu.file;
  screen::put_field(f.name, f.row, attr, menu_name, kNameCells);
  screen::put_field(f.title, f.row, attr, m.header.title, kTitleCells);
  put_cut_field(f.dir, f.row, attr, m.header.menu_dir, f.dir_cells);
  screen::put_field(f.next, f.row, attr, m.body.next_menu, kNameCells);
}

// The buffer leaves room for eight bytes of version after "ZORVE V"; a longer one is cut.
void put_program_version(int col, int row, uint8_t attr) {
  char text[16];
  std::snprintf(text, sizeof text, "%s V%4s", kProgramName, zorva::kVersion);
  screen::put_text(col, row, attr, text);
}

}  // namespace tool

namespace tool {

// Items ten apart share a row: item 13 gives i = 3, which is row 8 in layout 1 and row 6
// otherwise.
int item_row(int shown_layout, int item) {
  int i = item % 10;
  return shown_layout == 1 ? 2 + 2 * i : 3 + i;
}

// The mask keeps the colour within 0 to 7 whatever the menu holds; 9 becomes 1.
uint8_t menu_colour() { return screen::colour_attribute(menufile::menu.file.body.colour[0] & 7); }

}  // namespace tool
