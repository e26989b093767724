// The text screen: character cells and attributes in the PC-98 plane layout,
// the kanji clean-up of broken double-width halves, the string writers,
// rectangle save and restore, and the drawing target.
//
// Every writer goes through the current ScreenTarget, which page selection
// and other layers point elsewhere (an off-screen copy of the screen, a text
// buffer) for a while and then put back. Cell (col,row) is word
// row * columns + col of each plane; a write at or past the target's
// capacity is dropped, a read there gives 0.
#pragma once

#include <cstdint>

#include "terminal/text_vram.h"

namespace screen {

// The screen in cells: 80 columns, 25 rows.
inline constexpr int kScreenColumns = platform::kScreenColumns;
inline constexpr int kScreenRows = platform::kScreenRows;
// The cells of each plane: the visible ones and the spare end.
inline constexpr int kPlaneCells = platform::kVramCells;

// Attribute bits; a colour code c (0-7) is the attribute (c << 5) | 1.
inline constexpr uint8_t kVisible = 0x01;
inline constexpr uint8_t kBlink = 0x02;
inline constexpr uint8_t kReverse = 0x04;
inline constexpr uint8_t kUnderline = 0x08;

constexpr uint8_t colour_attribute(int code) { return static_cast<uint8_t>((code << 5) | 1); }

// The eight colours, visible; reversed() adds the reverse bit.
inline constexpr uint8_t kBlack = colour_attribute(0);
inline constexpr uint8_t kBlue = colour_attribute(1);
inline constexpr uint8_t kRed = colour_attribute(2);
inline constexpr uint8_t kMagenta = colour_attribute(3);
inline constexpr uint8_t kGreen = colour_attribute(4);
inline constexpr uint8_t kCyan = colour_attribute(5);
inline constexpr uint8_t kYellow = colour_attribute(6);
inline constexpr uint8_t kWhite = colour_attribute(7);
constexpr uint8_t reversed(uint8_t attr) { return attr | kReverse; }

struct ScreenTarget {
  uint16_t* code_plane;
  uint16_t* attr_plane;
  int columns;
  int rows;
  int capacity;  // words of each plane that may be written
};

// The current target; by default page 0 with 80 columns and 25 rows.
ScreenTarget& screen_target();

// Shift-JIS pair (lead byte high) to JIS (first byte high); 0 when invalid.
uint16_t sjis_to_jis(uint16_t pair);

// Screen lead bytes: 0x81-0x9F and 0xE0-0xEF.
inline bool is_screen_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

// The cell words of the current target (0 outside it).
uint16_t code_at(int col, int row);
uint16_t attr_at(int col, int row);
// A code word is a right half when its high byte is set and bit 7 of its
// low byte is set.
inline bool is_right_half(uint16_t word) { return (word >> 8) != 0 && (word & 0x80) != 0; }

void put_cell(int col, int row, uint8_t attr, uint16_t code);
void put_cell_code(int col, int row, uint16_t code);

void put_text(int col, int row, uint8_t attr, const char* text);
void put_text_code(int col, int row, const char* text);
void put_text_n(int col, int row, uint8_t attr, const char* text, int n);
void put_field(int col, int row, uint8_t attr, const char* text, int width);
void clear_cells(int col, int row, uint8_t attr, int n);
void repeat_cell(int col, int row, uint8_t attr, uint16_t code, int n);
void put_ank_text(int col, int row, uint8_t attr, const char* text);
void fill_area(int left, int top, int right, int bottom, uint8_t attr, uint16_t code);
void set_attr_run(int col, int row, uint8_t attr, int n);

// Rectangle copies between the target's planes (always 80 words a row) and
// two caller buffers packed row after row; at least one row is copied.
void save_area(int left, int top, int right, int bottom, uint16_t* codes, uint16_t* attrs);
void restore_area(int left, int top, int right, int bottom, const uint16_t* codes, const uint16_t* attrs);

// 0: the target planes become page 0; any other value: page 1.
void select_text_page(int page);

}  // namespace screen
