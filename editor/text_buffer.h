// Off-screen text buffers: pairs of cell planes in the layout of the text
// screen (one code word and one attribute word per cell), up to 160 columns
// by 100 rows, in a table of ten numbered slots.
//
// The drawing operations run the ordinary screen writers with the drawing
// target pointed at the buffer, and put the target back before they return.
// win_show_buffer copies a part of a buffer into a window in one pass.
#pragma once

#include <cstdint>

namespace editor {

inline constexpr int kTextBufferCount = 10;
inline constexpr int kMaxBufferColumns = 160;
inline constexpr int kMaxBufferRows = 100;

// Results of the buffer operations.
inline constexpr int kNoFreeBuffer = -1;
inline constexpr int kBufferOutOfMemory = -3;
inline constexpr int kBufferTooLarge = -4;
inline constexpr int kBufferNotInUse = -5;
inline constexpr int kFreeNotInUse = -6;
inline constexpr int kShowBufferNotInUse = -8;

struct TextBuffer {
  int16_t in_use;  // 1 = slot taken
  uint16_t* codes;  // the two allocated blocks, kept for freeing
  uint16_t* attrs;
  uint16_t* code_plane;  // the planes, at the first 16-byte boundary inside their blocks
  uint16_t* attr_plane;
  int16_t columns, rows;
  int16_t scroll_x, scroll_y;  // the buffer cell shown at the top-left corner of the view
  int16_t view_left, view_top, view_right, view_bottom;  // where the buffer is shown on the screen
};

struct TextBufferTable {
  TextBuffer slot[kTextBufferCount];
  int in_use_count;
};

// The one table of the program.
const TextBufferTable& text_buffer_table();
// The slot of a buffer in use, or null.
const TextBuffer* find_text_buffer(int number);

// The new buffer's number, filled with nothing in particular; scroll 0,0
// and the whole current screen as its view. kNoFreeBuffer, kBufferTooLarge
// (columns above 160, rows above 100, or either below 1) or
// kBufferOutOfMemory.
int create_text_buffer(int columns, int rows);
// 0 or kFreeNotInUse.
int free_text_buffer(int number);

// These return 0 or kBufferNotInUse.
int set_buffer_scroll(int number, int x, int y);
int set_buffer_view(int number, int left, int top, int right, int bottom);
int buffer_fill_area(int number, int left, int top, int right, int bottom, uint8_t attr, uint16_t code);
int buffer_put_text(int number, int col, int row, uint8_t attr, const char* text);
int buffer_put_field(int number, int col, int row, uint8_t attr, const char* text, int width);

// Copies window rows row0-row1, columns col0-col1 (window-relative) from the
// buffer, starting at its cell (scroll_x, scroll_y), code words first and
// then attribute words. Cells that lie outside the buffer or outside the
// window's frame are left as they are. 0, ui::kBadWindowId (id outside
// 0-9), ui::kWindowNotOpen or kShowBufferNotInUse.
int win_show_buffer(int id, int number, int col0, int row0, int col1, int row1);

}  // namespace editor
