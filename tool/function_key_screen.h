// The screen of the function-key editor: the title line with the
// configuration path, the ruled table of the twenty keys, and the label and
// string of each key as its columns show them.
#pragma once

#include <cstdint>

namespace tool {

inline constexpr int kKeyEntries = 20;  // f1-f10, then SHIFT+f1-f10
inline constexpr int kLabelCol = 12, kLabelWidth = 6;
inline constexpr int kStringCol = 19, kStringWidth = 60, kStringMax = 126;
inline constexpr int kKeyCounterCol = 74, kKeyCounterRow = 2;

// The row of an entry.
constexpr int key_row(int entry) { return 3 + entry; }

uint8_t key_data_attr();
uint8_t key_edit_attr();

// Everything but row 24, from the definitions as they are held.
void draw_function_key_screen();
// The bottom rule on row 23 again, after the messages of a write covered
// it.
void draw_bottom_rule();
// One entry's label (6 cells) and string (60 cells) in the data colour.
void show_key_label(int entry);
void show_key_string(int entry);

}  // namespace tool
