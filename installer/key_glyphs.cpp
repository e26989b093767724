// The key pictures of the key-help line and the user-character calls that
// define them and read them back.
#include "installer/key_glyphs.h"

#include <cstring>

#include "terminal/user_chars.h"

namespace installer {

static_assert(kGlyphBlock == platform::kUserCharBlock);

namespace {

constexpr uint16_t kRows[kKeyGlyphCount][16] = {
    // a rounded rectangle holding a Return arrow
    {0x0000, 0x3FFC, 0x6006, 0x4002, 0x4072, 0x4052, 0x4252, 0x4652, 0x4FD2, 0x5812, 0x4FF2, 0x4602, 0x4202,
     0x6006, 0x3FFC, 0x0000},
    // an arrow pointing right above an arrow pointing left
    {0x0000, 0x0008, 0x0004, 0x3FFE, 0x0004, 0x0008, 0x0000, 0x0000, 0x0000, 0x0000, 0x0800, 0x3FFE, 0x1000,
     0x0800, 0x0000, 0x0000},
    // an arrow pointing up on the left and one pointing down on the right
    {0x0000, 0x1008, 0x3808, 0x5408, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x102A, 0x101C,
     0x1008, 0x0000, 0x0000},
};

constexpr KeyGlyph make_glyph(uint16_t code, const uint16_t (&rows)[16]) {
  KeyGlyph g{code, {}, {}};
  for (int r = 0; r < 16; ++r) {
    g.definition[2 + 2 * r] = static_cast<uint8_t>(rows[r] >> 8);
    g.definition[3 + 2 * r] = static_cast<uint8_t>(rows[r] & 0xFF);
  }
  return g;
}

}  // namespace

KeyGlyph key_glyphs[kKeyGlyphCount] = {
    make_glyph(0x765D, kRows[0]),
    make_glyph(0x765E, kRows[1]),
    make_glyph(0x765F, kRows[2]),
};

int define_glyph(uint16_t code, const uint8_t block[kGlyphBlock]) {
  if (code < 0x7620 || code > 0x765F) return -1;
  return platform::define_user_char(code, block);
}

void read_glyph_pattern(uint16_t code, uint8_t block[kGlyphBlock]) {
  block[0] = 0;
  block[1] = 0;
  platform::read_user_char_pattern(code, block + 2);
}

void install_key_glyphs() {
  for (KeyGlyph& g : key_glyphs) {
    read_glyph_pattern(g.code, g.saved);
    define_glyph(g.code, g.definition);
  }
}

void restore_key_glyphs() {
  for (const KeyGlyph& g : key_glyphs) define_glyph(g.code, g.saved);
}

}  // namespace installer
