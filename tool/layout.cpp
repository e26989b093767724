// The table of the two layouts and the operations that draw the current one.
#include "tool/layout.h"

#include "screen/text_screen.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

const LayoutOps kLayouts[2] = {
    {draw_frame_window, draw_menu_window, show_clock},
    {draw_frame_full, draw_menu_full, nullptr},
};

const LayoutOps& current_layout() { return kLayouts[layout == 1 ? 1 : 0]; }

void draw_frame(int with_row24) { current_layout().draw_frame(with_row24); }
void draw_menu() { current_layout().draw_menu(); }
ui::IdleRoutine idle_callback() { return current_layout().idle_callback; }

// Rows 0-21 are blanked and the other layout drawn over them; row 23 keeps
// what it shows (the full-screen layout's version stays in the window
// layout) and row 24 its labels.
void toggle_layout() {
  layout = static_cast<int16_t>(1 - layout);
  screen::fill_area(0, 0, 79, 21, screen::kWhite, ' ');
  draw_frame(0);
  draw_menu();
}

}  // namespace tool
