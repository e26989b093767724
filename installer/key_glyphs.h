// The three user-defined characters of the key-help line: a Return key, a
// pair of left/right arrows and a pair of up/down arrows (JIS 0x765D-0x765F,
// Shift-JIS 0xEB 0xDB-0xDD). They are defined at start; the patterns that the
// codes had before are saved and put back at exit.
#pragma once

#include <cstdint>

namespace installer {

// A definition block: two header bytes (0, 0), then 16 rows of two bytes,
// the left half first, bit 7 the leftmost dot.
inline constexpr int kGlyphBlock = 34;

struct KeyGlyph {
  uint16_t code;
  uint8_t definition[kGlyphBlock];
  uint8_t saved[kGlyphBlock];
};

inline constexpr int kKeyGlyphCount = 3;
extern KeyGlyph key_glyphs[kKeyGlyphCount];

// The glyphs as Shift-JIS text.
inline constexpr const char* kReturnGlyph = "\xEB\xDB";
inline constexpr const char* kLeftRightGlyph = "\xEB\xDC";
inline constexpr const char* kUpDownGlyph = "\xEB\xDD";

// INT 18h AH=1Ah: codes outside 0x7620-0x765F are refused with -1.
int define_glyph(uint16_t code, const uint8_t block[kGlyphBlock]);
// The character generator: the code's current pattern as a definition block.
void read_glyph_pattern(uint16_t code, uint8_t block[kGlyphBlock]);

// Saves each code's pattern, then defines the key pictures.
void install_key_glyphs();
// Puts the saved patterns back.
void restore_key_glyphs();

}  // namespace installer
