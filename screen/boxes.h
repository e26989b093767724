// Ruled lines and boxes in PC-98 line graphics or in ASCII. The line drawers
// read the cells that a new line crosses and its neighbours, and put in the
// joint that connects it to a line already on the screen, so screens can be
// built line by line.
#pragma once

#include <cstdint>

namespace screen {

// Line-graphic codes.
inline constexpr uint16_t kCross = 0x8F;
inline constexpr uint16_t kTeeUp = 0x90;     // stem up
inline constexpr uint16_t kTeeDown = 0x91;   // stem down
inline constexpr uint16_t kTeeLeft = 0x92;   // stem left
inline constexpr uint16_t kTeeRight = 0x93;  // stem right
inline constexpr uint16_t kHLine = 0x95;
inline constexpr uint16_t kVLine = 0x96;
// Corners: square 0x98-0x9B, rounded 0x9C-0x9F (top left, top right,
// bottom left, bottom right).
inline constexpr uint16_t kSquareCorners = 0x98;
inline constexpr uint16_t kRoundCorners = 0x9C;

void draw_hline(int col_from, int col_to, int row, uint8_t attr);
void draw_vline(int col, int row_from, int row_to, uint8_t attr, int rounded);
void draw_hline_joined(int col_from, int col_to, int row, uint8_t attr, int rounded);
void draw_box(int left, int top, int right, int bottom, uint8_t attr, int rounded);

void draw_vline_ascii(int col, int row_from, int row_to, uint8_t attr);
void draw_hline_ascii(int col_from, int col_to, int row, uint8_t attr);
void draw_box_ascii(int left, int top, int right, int bottom, uint8_t attr);

}  // namespace screen
