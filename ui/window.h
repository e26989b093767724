// Stacked pop-up windows: up to ten at once, each with a frame style, an
// optional title and shadow, and the cells it covered, which it puts back
// when it closes. Closing a window that others lie over rebuilds the stack
// in an off-screen copy of the screen and shows it in one block copy.
//
// Window-relative coordinates: column c is screen column left + 1 + c, row
// r is screen row text_row + 1 + r. Column -1 and row -1 address the left
// frame column and the top frame row (or the title bar).
#pragma once

#include <cstdint>

namespace ui {

inline constexpr int kWindowCount = 10;

// Results of the window operations.
inline constexpr int kAllWindowsInUse = -1;
inline constexpr int kOutOfMemory = -2;
inline constexpr int kBadWindowId = -3;
inline constexpr int kBadPosition = -4;
inline constexpr int kWindowNotOpen = -5;
inline constexpr int kCloseNotOpen = -6;

struct Rect {
  int16_t left, top, right, bottom;
};

// Both planes of a saved rectangle, packed row after row (the save_area
// layout); attrs points into the same block, after the codes.
struct CellBlock {
  uint16_t* codes;
  uint16_t* attrs;
};

struct Window {
  int16_t sequence;  // stacking number; -1 = entry free; higher lies above
  Rect frame;        // the rectangle given to win_open
  int16_t text_row;  // window row -1 is this screen row
  Rect outer;        // the frame and its shadow
  Rect save;         // the outer rectangle and the columns beside it
  CellBlock background;  // what lay under the save rectangle
  CellBlock content;     // the window's look while one beneath closes
};

struct WindowTable {
  Window window[kWindowCount];
  int16_t counter;  // the last stacking number given; -1 before the first open
  int open_count;
  uint16_t* offscreen;  // code plane, attribute plane 2048 words after it
};

// The one table of the program.
WindowTable& window_table();

// Frame types of win_open and of the boxes; any type of 10 or more draws the
// whole frame in that character code.
inline constexpr int kFrameSolid = 0;  // a border of blanks
inline constexpr int kFrameBox = 1;  // a ruled box
inline constexpr int kFrameRounded = 2;  // with rounded corners
inline constexpr int kFrameTitleBar = 3;  // a box with a title bar inside
inline constexpr int kFrameRoundedTitleBar = 4;
inline constexpr int kFrameShadowed = 5;  // 5-8: 1-4 with a shadow
inline constexpr int kFrameAscii = 9;  // "+", "-", "|" with a title bar
inline constexpr int kFrameCharacter = 10;  // the first character-code type

// Opens a window; the title (may be null) is cut to the frame's width.
// Returns the id 0-9, kAllWindowsInUse, kOutOfMemory or kBadPosition.
int win_open(int type, int left, int top, int right, int bottom, uint8_t attr, const char* title);
// 0, kBadWindowId or kCloseNotOpen.
int win_close(int id);

// The open window with this id, or null (id outside 0-9 or entry free).
const Window* find_window(int id);

// Screen cell of window position (0,0): the window text origin.
struct TextOrigin {
  int col, row;
};
// The origin of an open window; (0,0) for an id that is not one, so that
// a caller's mistake lands on the screen rather than outside the table.
TextOrigin win_text_origin(int id);

// Text into a window, clipped at its right frame. 0, kBadWindowId,
// kWindowNotOpen or kBadPosition.
int win_put_text(int id, int col, int row, uint8_t attr, const char* text);
int win_put_ank(int id, int col, int row, uint8_t attr, const char* text);
int win_set_attr(int id, int col, int row, uint8_t attr, int n);
// One string per row from row down to the last inside row, each cleared to
// width cells; a null entry clears its row.
int win_put_lines(int id, int col, int row, uint8_t attr, const char* const* lines, int width);
// Formats into 512 bytes (a longer result is cut), then as win_put_text.
int win_printf(int id, int col, int row, uint8_t attr, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace ui
