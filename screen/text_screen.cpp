// Cell writers over the current target. A double-width character is two
// cells (left half, then the same word with bit 7 of the low byte set);
// writing over one half blanks the other so that no broken kanji remains.
#include "screen/text_screen.h"

#include <cstring>

#include "sjis/text.h"
#include "terminal/glyphs.h"
#include "terminal/text_vram.h"

namespace screen {

namespace {

// The cell bound is capacity, not rows: no writer here checks rows, so row 25 and beyond still
// lands in the spare cells until capacity runs out.
ScreenTarget g_target = {platform::text_vram().code[0], platform::text_vram().attr[0], 80, 25,
                         platform::kVramCells};

// A column past the row's end is not rejected but runs on into the next row: with 80 columns, (80,
// 0) is word 80, the same cell as (0, 1).
int index_of(int col, int row) { return row * g_target.columns + col; }
bool inside(int i) { return i >= 0 && i < g_target.capacity; }

// The 0 given outside the plane never counts as a right half, so put() can test the cell after the
// last one without a bounds check of its own.
uint16_t read_code(int i) { return inside(i) ? g_target.code_plane[i] : 0; }
void write_code(int i, uint16_t w) {
  if (inside(i)) g_target.code_plane[i] = w;
}
void write_attr(int i, uint8_t a) {
  if (inside(i)) g_target.attr_plane[i] = a;
}

// Puts one character at P; with_attr false leaves the attribute plane alone.
void put(int col, int row, uint8_t attr, uint16_t code, bool with_attr) {
  int p = index_of(col, row);
  // Must run before cell p is overwritten, since the old word tells whether a kanji is being cut.
  // With a kanji in columns 4-5, writing 'A' at column 5 blanks column 4. At column 0 the cell
  // before belongs to the previous row and is left alone.
  if (col > 0 && is_right_half(read_code(p))) write_code(p - 1, 0x0020);
  int last = p;
  if (code < 0x100) {
    write_code(p, code);
    if (with_attr) write_attr(p, attr);
  } else {
    uint16_t words[2];
    int cells = platform::cell_words_of_jis(code, words);
    for (int k = 0; k < cells; ++k) {
      last = p + k;
      write_code(last, words[k]);
      if (with_attr) write_attr(last, attr);
    }
  }
  // A right half still standing here has lost its left half to this write: 'A' over column 4 of a
  // kanji in columns 4-5 blanks column 5. Only the code is blanked; the attribute stays.
  if (is_right_half(read_code(last + 1))) write_code(last + 1, 0x0020);
}

// Walks the string as the writers do; byte `limit` counts as the end.
void walk(int col, int row, uint8_t attr, const char* text, int limit, bool with_attr) {
  // The limit is tested before the text is read, so a text with a limit needs no NUL within those
  // bytes.
  auto byte = [&](int i) -> uint8_t { return i < limit ? static_cast<uint8_t>(text[i]) : 0; };
  for (int i = 0; byte(i);) {
    uint8_t b = byte(i);
    if (is_screen_lead(b)) {
      // A lead byte cut off by the NUL or the limit ends the walk undrawn: two kanji with a limit
      // of 3 show only the first.
      if (!byte(i + 1)) return;
      put(col, row, attr, sjis_to_jis(static_cast<uint16_t>(b << 8 | byte(i + 1))), with_attr);
      col += 2;
      i += 2;
    } else {
      put(col, row, attr, b, with_attr);
      col += 1;
      i += 1;
    }
  }
}

constexpr int kNoLimit = 0x7FFFFFFF;

// Copies w words a row between an 80-column plane and a packed buffer.
template <typename Copy>
void each_row(int left, int top, int right, int bottom, Copy copy) {
  int w = right - left + 1;
  int h = bottom - top + 1;
  if (h < 1) h = 1;
  if (w < 1) return;
  for (int r = 0; r < h; ++r) {
    // Row r keeps its place at r * w in the buffer even when it is skipped for lying outside the
    // plane. For columns 10-19, w is 10 and the third row starts at word 20.
    int start = (top + r) * 80 + left;
    if (start < 0 || start + w > g_target.capacity) continue;
    copy(start, r * w, w);
  }
}

}  // namespace

// Changes through the reference act on the next write, so a caller that redirects the target has
// to copy the struct to put it back.
ScreenTarget& screen_target() { return g_target; }

uint16_t sjis_to_jis(uint16_t pair) {
  // Narrower than sjis::is_lead_byte: leads 0xF0-0xFC give 0 here. A valid example is 0x8ABF,
  // which becomes 0x3441.
  if (!is_screen_lead(static_cast<uint8_t>(pair >> 8))) return 0;
  return sjis::jis_of_pair(pair);
}

uint16_t code_at(int col, int row) { return read_code(index_of(col, row)); }
uint16_t attr_at(int col, int row) {
  int i = index_of(col, row);
  return inside(i) ? g_target.attr_plane[i] : 0;
}

void put_cell(int col, int row, uint8_t attr, uint16_t code) { put(col, row, attr, code, true); }
// The 0 is a filler that put() ignores; the cell keeps its attribute.
void put_cell_code(int col, int row, uint16_t code) { put(col, row, 0, code, false); }

void put_text(int col, int row, uint8_t attr, const char* text) { walk(col, row, attr, text, kNoLimit, true); }
void put_text_code(int col, int row, const char* text) { walk(col, row, 0, text, kNoLimit, false); }
void put_text_n(int col, int row, uint8_t attr, const char* text, int n) {
  walk(col, row, attr, text, n < 0 ? 0 : n, true);
}

void put_field(int col, int row, uint8_t attr, const char* text, int width) {
  put_text(col, row, attr, text);
  // Bytes serve as columns because a double-byte character also advances two cells. A 6-byte text
  // in a width of 10 gets 4 blanks; a text longer than width is not cut, and the negative count
  // clears nothing.
  int len = static_cast<int>(std::strlen(text));
  clear_cells(col + len, row, attr, width - len);
}

void clear_cells(int col, int row, uint8_t attr, int n) { repeat_cell(col, row, attr, 0x20, n); }

void repeat_cell(int col, int row, uint8_t attr, uint16_t code, int n) {
  for (int i = 0; i < n; ++i) put_cell(col + i, row, attr, code);
}

void put_ank_text(int col, int row, uint8_t attr, const char* text) {
  // The cast keeps bytes from 0x80 up below 0x100; sign-extended, they would reach put() as
  // double-width codes.
  for (int i = 0; text[i]; ++i) put_cell(col + i, row, attr, static_cast<uint8_t>(text[i]));
}

void fill_area(int left, int top, int right, int bottom, uint8_t attr, uint16_t code) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) put_cell(c, r, attr, code);
  }
}

void set_attr_run(int col, int row, uint8_t attr, int n) {
  int p = index_of(col, row);
  for (int i = 0; i < n; ++i) write_attr(p + i, attr);
}

void save_area(int left, int top, int right, int bottom, uint16_t* codes, uint16_t* attrs) {
  each_row(left, top, right, bottom, [&](int plane, int buffer, int w) {
    std::memcpy(codes + buffer, g_target.code_plane + plane, w * sizeof(uint16_t));
    std::memcpy(attrs + buffer, g_target.attr_plane + plane, w * sizeof(uint16_t));
  });
}

// Words are copied raw, without the clean-up of put(), so kanji halves at the edges return just as
// saved. The rectangle must have the width used for saving, as the packing depends on it.
void restore_area(int left, int top, int right, int bottom, const uint16_t* codes, const uint16_t* attrs) {
  each_row(left, top, right, bottom, [&](int plane, int buffer, int w) {
    std::memcpy(g_target.code_plane + plane, codes + buffer, w * sizeof(uint16_t));
    std::memcpy(g_target.attr_plane + plane, attrs + buffer, w * sizeof(uint16_t));
  });
}

void select_text_page(int page) {
  // Columns and rows keep their current values; only the planes and capacity are reset.
  int p = page == 0 ? 0 : 1;
  g_target.code_plane = platform::text_vram().code[p];
  g_target.attr_plane = platform::text_vram().attr[p];
  g_target.capacity = platform::kVramCells;
}

}  // namespace screen
