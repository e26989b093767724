// Pieces that both layouts of the menu display draw, each at its own
// places: the item numbers and command brackets, the item texts, the four
// texts of the menu's head line, and the program's name and version.
//
// The names, the title and the headers are drawn as fields: padded with
// blanks to their width, and drawn whole when longer (a menu name with its
// directory, or a next menu of twelve bytes, runs on over the bracket, as
// it did on the PC-98). The directory and the commands show only their
// first bytes.
#pragma once

#include <cstdint>

namespace tool {

inline constexpr char kProgramName[] = "ZORVE";

inline constexpr int kHeaderCells = 20;
inline constexpr int kCommandCells = 12;  // the first bytes of a command are shown

// The columns of one half of the items (items 0-9, or 10-19).
struct ItemColumns {
  int number;   // "%2d"
  int header;   // kHeaderCells wide
  int bracket;  // "[            ]" around the command
  int command;  // kCommandCells wide
};

// Where the menu's name, title, directory and next menu are shown.
struct HeadFields {
  int row;
  int name;  // 8 cells
  int title;  // 30 cells
  int dir;
  int dir_cells;
  int next;  // 8 cells
};

// Blanks width cells and shows at most width bytes of text there (a
// double-byte character cut by the limit is left out).
void put_cut_field(int col, int row, uint8_t attr, const char* text, int width);

// The numbers 1-20 and the command brackets of both halves.
void draw_item_frames(int shown_layout, const ItemColumns (&halves)[2], uint8_t attr);
// The headers and the first bytes of the commands of the twenty items.
void draw_item_texts(int shown_layout, const ItemColumns (&halves)[2], uint8_t attr);
// The menu's name, title, directory and next menu.
void draw_head_texts(const HeadFields& fields, uint8_t attr);
// "ZORVE V" and the version.
void put_program_version(int col, int row, uint8_t attr);

}  // namespace tool
