// The glyph table: one row per PC-98 single-byte code that is not plain
// ASCII, with its picture, its stand-in for terminals that draw ambiguous
// glyphs wide, and its ASCII stand-in; JIS characters through CP932 and the
// NEC rows CP932 lacks; user characters through the pictures the platform
// knows.
#include "terminal/glyphs.h"

#include "cp932/cp932.h"
#include "sjis/text.h"
#include "terminal/user_chars_picture.h"

namespace platform {

namespace {

struct SingleGlyph {
  uint8_t code;
  char32_t picture;   // as drawn on a narrow-ambiguous terminal
  char32_t wide;      // stand-in where ambiguous glyphs are drawn wide
  char32_t ascii;     // stand-in with ASCII graphics
};

// PC-98 graphic characters. Codes not listed are ASCII (0x20-0x7E), the
// half-width katakana (0xA1-0xDF), control pictures (0x01-0x1B) or blank.
constexpr SingleGlyph kGraphics[] = {
    {0x1C, U'→', U'￫', '>'},
    {0x1D, U'←', U'￩', '<'},
    {0x1E, U'↑', U'￪', '^'},
    {0x1F, U'↓', U'￬', 'v'},
    {0x7F, U'␡', U'␡', ' '},
    {0x80, U'▁', '_', '_'},  // blocks rising from the bottom
    {0x81, U'▂', '_', '_'},
    {0x82, U'▃', '_', '_'},
    {0x83, U'▄', '=', '='},
    {0x84, U'▅', '=', '='},
    {0x85, U'▆', '#', '#'},
    {0x86, U'▇', '#', '#'},
    {0x87, U'█', '#', '#'},
    {0x88, U'▏', '|', '|'},  // blocks growing from the left
    {0x89, U'▎', '|', '|'},
    {0x8A, U'▍', '[', '['},
    {0x8B, U'▌', '[', '['},
    {0x8C, U'▋', '#', '#'},
    {0x8D, U'▊', '#', '#'},
    {0x8E, U'▉', '#', '#'},
    {0x8F, U'┼', '+', '+'},  // rules, T-pieces and corners
    {0x90, U'┴', '+', '+'},
    {0x91, U'┬', '+', '+'},
    {0x92, U'┤', '+', '+'},
    {0x93, U'├', '+', '+'},
    {0x94, U'▔', '-', '-'},
    {0x95, U'─', '-', '-'},
    {0x96, U'│', '|', '|'},
    {0x97, U'▕', '|', '|'},
    {0x98, U'┌', '+', '+'},
    {0x99, U'┐', '+', '+'},
    {0x9A, U'└', '+', '+'},
    {0x9B, U'┘', '+', '+'},
    {0x9C, U'╭', '+', '+'},
    {0x9D, U'╮', '+', '+'},
    {0x9E, U'╰', '+', '+'},
    {0x9F, U'╯', '+', '+'},
    {0xE0, U'═', '=', '='},
    {0xE1, U'╞', '+', '+'},
    {0xE2, U'╪', '+', '+'},
    {0xE3, U'╡', '+', '+'},
    {0xE4, U'◢', '/', '/'},
    {0xE5, U'◣', '\\', '\\'},
    {0xE6, U'◥', '\\', '\\'},
    {0xE7, U'◤', '/', '/'},
    {0xE8, U'♠', 'S', 'S'},
    {0xE9, U'♥', 'H', 'H'},
    {0xEA, U'♦', U'♦', 'D'},
    {0xEB, U'♣', 'C', 'C'},
    {0xEC, U'●', '*', '*'},
    {0xED, U'○', 'o', 'o'},
    {0xEE, U'╱', '/', '/'},
    {0xEF, U'╲', '\\', '\\'},
    {0xF0, U'╳', 'X', 'X'},
    {0xF1, U'¥', U'¥', 'Y'},  // the small kanji: always wide, so narrow stand-ins
    {0xF2, 'Y', 'Y', 'Y'},    // 年
    {0xF3, 'M', 'M', 'M'},    // 月
    {0xF4, 'D', 'D', 'D'},    // 日
    {0xF5, 'h', 'h', 'h'},    // 時
    {0xF6, 'm', 'm', 'm'},    // 分
    {0xF7, 's', 's', 's'},    // 秒
};

struct SingleTable {
  char32_t picture[256];
  char32_t wide[256];
  char32_t ascii[256];
};

constexpr SingleTable make_single_table() {
  SingleTable t{};
  for (int c = 0; c < 256; ++c) {
    char32_t g = ' ';
    if (c >= 0x20 && c < 0x7F) g = static_cast<char32_t>(c);
    else if (c >= 0x01 && c <= 0x1B) g = 0x2400 + static_cast<char32_t>(c);  // control pictures
    else if (c >= 0xA1 && c <= 0xDF) g = 0xFF61 + static_cast<char32_t>(c - 0xA1);
    t.picture[c] = t.wide[c] = t.ascii[c] = g;
  }
  for (const auto& g : kGraphics) {
    t.picture[g.code] = g.picture;
    t.wide[g.code] = g.wide;
    t.ascii[g.code] = g.ascii;
  }
  return t;
}

constexpr SingleTable kSingle = make_single_table();

// How many columns a terminal gives a character of a two-cell code.
enum class Width { Narrow, Ambiguous, Wide };

// Within CP932's repertoire a character is of ambiguous width exactly when
// it lies below U+3000 or in the private use area; the rest is wide or
// full-width.
Width cp932_width(char32_t cp) {
  return cp < 0x3000 || (cp >= 0xE000 && cp < 0xF900) ? Width::Ambiguous : Width::Wide;
}

// The box-drawing block is of ambiguous width but for its dashed lines
// (U+254C-254F) and half lines (U+2574-257F), which are narrow.
Width box_piece_width(char32_t cp) {
  bool narrow = (cp >= 0x254C && cp <= 0x254F) || (cp >= 0x2574 && cp <= 0x257F);
  return narrow ? Width::Narrow : Width::Ambiguous;
}

DisplayItem two_cell(char32_t cp, Width width, const GlyphStyle& style) {
  if (!cp) return {' ', 2, 1};
  bool wide = width == Width::Wide || (width == Width::Ambiguous && style.ambiguous_wide);
  return {cp, 2, static_cast<uint8_t>(wide ? 2 : 1)};
}

}  // namespace

DisplayItem single_byte_glyph(uint8_t code, const GlyphStyle& style) {
  char32_t g = style.ascii_graphics ? kSingle.ascii[code]
               : style.ambiguous_wide ? kSingle.wide[code]
                                      : kSingle.picture[code];
  return {g, 1, 1};
}

DisplayItem jis_glyph(uint16_t jis, int cells, const GlyphStyle& style) {
  unsigned row = jis >> 8;
  unsigned col = jis & 0xFF;
  if (col < 0x21 || col > 0x7E) return {' ', static_cast<uint8_t>(cells), 1};
  if (row == 0x29) return {static_cast<char32_t>(col), 1, 1};  // NEC half-width ASCII
  if (row == 0x2A) {                                           // NEC half-width kana
    char32_t cp = col <= 0x5F ? 0xFF61 + (col - 0x21) : ' ';
    return {cp, 1, 1};
  }
  if (cells < 2) return {' ', 1, 1};
  if (row == 0x2B || row == 0x2C) {  // NEC line pieces, in box-drawing order
    unsigned index = (row - 0x2B) * 94 + (col - 0x21);
    char32_t cp = index < 0x80 ? 0x2500 + index : 0;
    return two_cell(cp, box_piece_width(cp), style);
  }
  if (row == 0x76 || row == 0x77) {
    UserCharPicture p = user_char_picture(jis);
    return two_cell(p.cp, p.ambiguous ? Width::Ambiguous : Width::Narrow, style);
  }
  char32_t cp = cp932_to_unicode(sjis::pair_of_jis(jis));
  return two_cell(cp, cp932_width(cp), style);
}

uint16_t jis_of_cell(uint16_t word) {
  unsigned high = word >> 8;
  if (high == 0) return 0;
  unsigned low = word & 0x7F;
  return static_cast<uint16_t>((low + 0x20) << 8 | high);
}

int cell_words_of_jis(uint16_t jis, uint16_t words[2]) {
  uint16_t left = static_cast<uint16_t>((jis & 0xFF) << 8 | static_cast<uint8_t>((jis >> 8) - 0x20));
  words[0] = left;
  if (is_one_cell_jis(left)) return 1;
  words[1] = left | 0x80;
  return 2;
}

bool is_right_half(uint16_t word) { return (word >> 8) != 0 && (word & 0x80) != 0; }

bool is_one_cell_jis(uint16_t word) {
  unsigned low = word & 0xFF;
  return (word >> 8) != 0 && (low == 0x09 || low == 0x0A);
}

int decode_row(const uint16_t* row_words, const GlyphStyle& style, DisplayItem* items) {
  int n = 0;
  for (int col = 0; col < 80;) {
    uint16_t w = row_words[col];
    if ((w >> 8) == 0) {
      items[n++] = single_byte_glyph(static_cast<uint8_t>(w), style);
      col += 1;
    } else if (is_right_half(w)) {
      items[n++] = {' ', 1, 1};
      col += 1;
    } else if (is_one_cell_jis(w)) {
      items[n++] = jis_glyph(jis_of_cell(w), 1, style);
      col += 1;
    } else if (col + 1 < 80 && row_words[col + 1] == (w | 0x80)) {
      items[n++] = jis_glyph(jis_of_cell(w), 2, style);
      col += 2;
    } else {
      items[n++] = {' ', 1, 1};
      col += 1;
    }
  }
  return n;
}

std::string row_text(const uint16_t* row_words, const GlyphStyle& style) {
  DisplayItem items[80];
  int n = decode_row(row_words, style, items);
  std::string out;
  for (int i = 0; i < n; ++i) {
    append_utf8(out, items[i].cp);
    for (int pad = items[i].columns; pad < items[i].cells; ++pad) out += ' ';
  }
  return out;
}

}  // namespace platform
