// The two layouts of the menu display, chosen by `layout` through a table of
// two entries each, so that every caller draws the current layout without
// testing it.
#pragma once

#include "ui/line_input.h"

namespace tool {

struct LayoutOps {
  void (*draw_frame)(int with_row24);
  void (*draw_menu)();
  ui::IdleRoutine idle_callback;  // show_clock in the window layout, none in the full screen
};

extern const LayoutOps kLayouts[2];

// The entry of the current layout.
const LayoutOps& current_layout();

// Frame (and row 24 with 1), menu and idle routine of the current layout.
void draw_frame(int with_row24);
void draw_menu();
ui::IdleRoutine idle_callback();

// layout := 1 - layout; blanks rows 0-21 in white (and the full-screen
// version on row 23), draws the new layout's frame (without row 24) and the
// menu.
void toggle_layout();

}  // namespace tool
