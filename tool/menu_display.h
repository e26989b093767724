// The menu display: both layouts' frames and menus, the clock of the window
// layout, and the function-key label row that follows edit_position.
#pragma once

#include <cstdint>

namespace tool {

void draw_frame_window(int with_row24);
void draw_frame_full(int with_row24);
void draw_menu_window();
void draw_menu_full();

// The date and time at (56,0) in the title colour; returns 0 so that the
// line input goes on waiting.
int show_clock();

// The row of the function-key labels.
inline constexpr int kLabelRow = 24;

// The label set last drawn on row 24 (-1 forces the next call to draw).
extern int shown_label_set;
// Redraws row 24 from column 6 when the set for edit_position differs from
// shown_label_set.
void show_key_labels();
// The label set for an edit position (0-5).
int label_set_for(int position);
// Row 24: the insert-mode mark, columns 7-8 blanked in white (which takes
// the reversed first cell of f1's label), and the labels of edit_position
// when they are not the set shown already. draw_frame draws it when asked
// for row 24; a caller that cleared the screen sets shown_label_set to -1
// first, so that the labels come back.
void draw_row24();


// Row positions of the twenty items, by layout.
int item_row(int layout, int item);

// The attribute of the current menu's colour code (not reversed).
uint8_t menu_colour();

}  // namespace tool
