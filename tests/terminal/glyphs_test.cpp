// The glyph table: every cell of a row keeps its column, whatever the
// characters and however the terminal draws ambiguous-width glyphs.
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include "cp932/cp932.h"
#include "terminal/user_chars.h"

namespace {

using platform::DisplayItem;
using platform::GlyphStyle;

std::string utf8(char32_t cp) {
  std::string s;
  platform::append_utf8(s, cp);
  return s;
}

TEST(Glyphs, SingleByteGraphicsPerStyle) {
  struct Case {
    uint8_t code;
    char32_t narrow, wide, ascii;
  } cases[] = {
      {'A', 'A', 'A', 'A'},        {0x95, U'─', '-', '-'},     {0x96, U'│', '|', '|'},
      {0x9C, U'╭', '+', '+'},      {0x8F, U'┼', '+', '+'},     {0x83, U'▄', '=', '='},
      {0x1C, U'→', U'￫', '>'},     {0xB1, U'ｱ', U'ｱ', U'ｱ'},   {0xF1, U'¥', U'¥', 'Y'},
      {0x00, ' ', ' ', ' '},       {0x07, U'␇', U'␇', U'␇'},   {0x1B, U'␛', U'␛', U'␛'},
  };
  GlyphStyle narrow, wide, ascii;
  wide.ambiguous_wide = true;
  ascii.ascii_graphics = true;
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(platform::single_byte_glyph(c.code, narrow).cp), utf8(c.narrow)) << int(c.code);
    EXPECT_EQ(utf8(platform::single_byte_glyph(c.code, wide).cp), utf8(c.wide)) << int(c.code);
    EXPECT_EQ(utf8(platform::single_byte_glyph(c.code, ascii).cp), utf8(c.ascii)) << int(c.code);
  }
}

TEST(Glyphs, NoControlByteReachesTheTerminal) {
  GlyphStyle styles[3];
  styles[1].ambiguous_wide = true;
  styles[2].ascii_graphics = true;
  for (const auto& s : styles) {
    for (int c = 0; c < 256; ++c) {
      char32_t cp = platform::single_byte_glyph(static_cast<uint8_t>(c), s).cp;
      EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << c;
    }
  }
}

// A row with a kanji (JIS 0x3021), a one-cell NEC half-width character and
// an ambiguous two-cell character (JIS 0x217B, "○").
void fill_row(uint16_t* row) {
  for (int i = 0; i < 80; ++i) row[i] = 0x20;
  row[0] = 0x2110;  // 亜: low 0x10, high 0x21
  row[1] = 0x2190;
  row[2] = 'A';
  row[3] = 0x4109;  // row 0x29, column 0x41: half-width 'A'
  row[4] = 0x7B01;  // row 0x21, column 0x7B
  row[5] = 0x7B81;
}

TEST(Glyphs, RowKeepsEightyColumnsOnNarrowTerminals) {
  uint16_t row[80];
  fill_row(row);
  std::string text = platform::row_text(row, GlyphStyle{});
  EXPECT_EQ(text.substr(0, 9), "亜AA○ ");
  DisplayItem items[80];
  int n = platform::decode_row(row, GlyphStyle{}, items);
  int cells = 0;
  for (int i = 0; i < n; ++i) cells += items[i].cells;
  EXPECT_EQ(cells, 80);
  EXPECT_EQ(items[3].cells, 2);
  EXPECT_EQ(items[3].columns, 1);  // the presenter pads the second column
}

TEST(Glyphs, AmbiguousTwoCellGlyphFillsBothColumnsOnWideTerminals) {
  uint16_t row[80];
  fill_row(row);
  GlyphStyle wide;
  wide.ambiguous_wide = true;
  DisplayItem items[80];
  platform::decode_row(row, wide, items);
  EXPECT_EQ(items[3].columns, 2);
  EXPECT_EQ(items[0].columns, 2);
}

TEST(Glyphs, OrphanHalvesShowBlank) {
  uint16_t row[80];
  for (auto& w : row) w = 0x20;
  row[0] = 0x2190;   // a right half alone
  row[79] = 0x2110;  // a left half whose right half went to the next row
  std::string text = platform::row_text(row, GlyphStyle{});
  EXPECT_EQ(text, std::string(80, ' '));
}

TEST(Glyphs, UserCharactersShowTheirPictures) {
  platform::reset_user_chars();
  uint16_t row[80];
  for (auto& w : row) w = 0x20;
  row[0] = 0x5D56;  // JIS 0x765D
  row[1] = 0x5DD6;
  EXPECT_EQ(platform::row_text(row, GlyphStyle{}).substr(0, 2), "  ");
  uint8_t block[34] = {};
  const uint16_t rows[16] = {0x0000, 0x3FFC, 0x6006, 0x4002, 0x4072, 0x4052, 0x4252, 0x4652,
                             0x4FD2, 0x5812, 0x4FF2, 0x4602, 0x4202, 0x6006, 0x3FFC, 0x0000};
  for (int r = 0; r < 16; ++r) {
    block[2 + 2 * r] = static_cast<uint8_t>(rows[r] >> 8);
    block[3 + 2 * r] = static_cast<uint8_t>(rows[r]);
  }
  ASSERT_EQ(platform::define_user_char(0x765D, block), 0);
  EXPECT_EQ(platform::row_text(row, GlyphStyle{}).substr(0, 4), "↵ ");
  block[5] ^= 1;
  platform::define_user_char(0x765D, block);
  EXPECT_EQ(platform::row_text(row, GlyphStyle{}).substr(0, 4), "□ ");
  EXPECT_EQ(platform::define_user_char(0x7520, block), -1);
  platform::reset_user_chars();
}

}  // namespace
