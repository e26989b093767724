// What the menu editor's files share: the six kinds of field, where each
// field sits in the current layout and in which attributes it is edited and
// shown, the cursor moves between fields, the directory rules, and the keys
// that act the same in every field (registration, the shell).
#pragma once

#include <cstdint>

#include "config/status_line.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"

namespace tool {

enum class FieldKind { kTitle, kMenuDir, kNextMenu, kHeader, kItemDir, kCommand };

// Where a field is edited: its first cell, the cells it shows, its position
// counter (scrolling fields) and the attributes while edited and after.
struct FieldPlace {
  int col, row;
  int width;
  int counter_col, counter_row;
  uint8_t edit_attr, shown_attr;
};

// Places in the current layout; item fields of item 0-19.
FieldPlace top_field_place(FieldKind kind);
FieldPlace item_header_place(int item);
// The item's second column (12 cells, it shows the command), in the shown
// attribute; edit_attr is the attribute of the preview while the item's
// directory or command is edited on row 23.
FieldPlace item_column_place(int item);
FieldPlace row23_field_place(FieldKind kind);  // kItemDir or kCommand

inline constexpr int kItemColumnWidth = 12;

// The editors of a field at its place, in the edit attribute, with the
// shared insert mode and the clock running: the whole-field editor (cursor-
// left at the start goes back a field) and the scrolling field.
ui::LineInputOptions field_options(const FieldPlace& p, int maxlen, char* buffer);
ScrollFieldOptions scroll_options(const FieldPlace& p, int maxlen, char* buffer);

// The field's name at (0,24) in reversed yellow.
void show_field_name(FieldKind kind);

// Where a key that ends a field's input moves the cursor: the new
// edit_position, or kStay when the key does not move it. Enter is given
// here as accepted; the editors test their own rules first.
inline constexpr int kStay = -1000;
int moved_position(FieldKind kind, screen::KeyCode key, int position);

// The menu directory: a drive path with its root (A:\TOOLS), a path from
// the root (\TOOLS) or a variable (%HOME%); never empty.
bool menu_dir_accepted(const char* text);
// An item's directory: as the menu directory, and also empty.
bool item_dir_accepted(const char* text);

// Row 23 as it was when a field started, put back when the field ends.
struct SavedRow23 {
  static constexpr int kRow = config::kStatusRow;
  static constexpr int kLastColumn = screen::kScreenColumns - 1;
  uint16_t codes[screen::kScreenColumns];
  uint16_t attrs[screen::kScreenColumns];
  SavedRow23() { screen::save_area(0, kRow, kLastColumn, kRow, codes, attrs); }
  void restore() const { screen::restore_area(0, kRow, kLastColumn, kRow, codes, attrs); }
};

// What a key did in a field editor: the input runs again, or the cursor
// moved (edit_position changed), or the menu is left (-1 back, 1 on).
inline constexpr int kInputAgain = 2;
inline constexpr int kCursorMoved = 0;

// f1: writes the menu file. On failure the saver's line is followed by the
// editor's own (with the C library's error number) and a beep; false then.
bool register_menu();
// After a message on row 23 over a field that is edited there: keeps it
// visible until a key is waiting.
void hold_message_until_key();

}  // namespace tool
