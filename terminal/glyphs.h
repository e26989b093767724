// What each cell of the text VRAM looks like on a Unicode terminal: the
// presenter's glyph table, shared with the headless screen dump.
//
// A code-plane word is a single-byte character (high byte 0), the left or
// right half of a double-width JIS character, or a one-cell JIS character of
// rows 0x29/0x2A. Many PC-98 graphics are of ambiguous East Asian width; on
// a terminal that draws those two columns wide, one-cell codes get narrow
// stand-ins so that every cell stays in its column.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct GlyphStyle {
  bool ambiguous_wide = false;  // the terminal draws ambiguous-width glyphs two columns wide
  bool ascii_graphics = false;  // line and block graphics as '-', '|', '+', '#'
};

// One display item: a glyph covering `cells` cells of the plane (1 or 2),
// drawn by the terminal in `columns` columns (never more than cells; the
// presenter pads the rest with a blank).
struct DisplayItem {
  char32_t cp;
  uint8_t cells;
  uint8_t columns;
};

// The glyph of a single-byte code in one cell.
DisplayItem single_byte_glyph(uint8_t code, const GlyphStyle& style);

// The glyph of a JIS character: rows 0x29 and 0x2A in one cell, all others in
// two (cells = 2); a code without a form shows blank.
DisplayItem jis_glyph(uint16_t jis, int cells, const GlyphStyle& style);

// JIS code of a left-half or one-cell code word (0 for a single-byte word).
uint16_t jis_of_cell(uint16_t word);
// The code words of a JIS character: its left half and its right half, or
// its one cell (rows 0x29 and 0x2A); returns the cells, 2 or 1.
int cell_words_of_jis(uint16_t jis, uint16_t words[2]);
bool is_right_half(uint16_t word);
bool is_one_cell_jis(uint16_t word);

// Splits one row of 80 code words into display items from column 0; returns
// how many were written to items (at most 80). A left half whose right half
// does not follow in the same row, and a right half without its left half,
// show as blanks.
int decode_row(const uint16_t* row_words, const GlyphStyle& style, DisplayItem* items);

// The row as UTF-8 text, exactly 80 columns for a narrow-ambiguous terminal
// (the headless dump and the tests use it).
std::string row_text(const uint16_t* row_words, const GlyphStyle& style);

}  // namespace platform
