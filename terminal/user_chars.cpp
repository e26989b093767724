// The user-character store behind INT 18h AH=1Ah and the character
// generator, and the pictures of the patterns the presenter recognises.
#include <cstring>

#include "terminal/user_chars.h"
#include "terminal/user_chars_picture.h"

namespace platform {

namespace {

// Rows 0x76 and 0x77, columns 0x21-0x7E.
uint8_t g_patterns[2][94][kUserCharPattern];

uint8_t* slot(uint16_t jis) {
  return g_patterns[(jis >> 8) - 0x76][(jis & 0xFF) - 0x21];
}

struct KnownPicture {
  uint16_t rows[16];
  char32_t cp;
  bool ambiguous;
};

// Patterns whose meaning the presenter knows: the key pictures that the
// installer defines for its key-help line.
constexpr KnownPicture kKnown[] = {
    {{0x0000, 0x3FFC, 0x6006, 0x4002, 0x4072, 0x4052, 0x4252, 0x4652, 0x4FD2, 0x5812, 0x4FF2, 0x4602,
      0x4202, 0x6006, 0x3FFC, 0x0000},
     U'↵', false},  // the Return key
    {{0x0000, 0x0008, 0x0004, 0x3FFE, 0x0004, 0x0008, 0x0000, 0x0000, 0x0000, 0x0000, 0x0800, 0x3FFE,
      0x1000, 0x0800, 0x0000, 0x0000},
     U'⇄', false},  // right over left
    {{0x0000, 0x1008, 0x3808, 0x5408, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x1008, 0x102A,
      0x101C, 0x1008, 0x0000, 0x0000},
     U'⇅', false},  // up and down
};

bool matches(const uint8_t* pattern, const KnownPicture& k) {
  for (int r = 0; r < 16; ++r) {
    if (pattern[2 * r] != (k.rows[r] >> 8) || pattern[2 * r + 1] != (k.rows[r] & 0xFF)) return false;
  }
  return true;
}

}  // namespace

bool is_user_char(uint16_t jis) {
  unsigned row = jis >> 8;
  unsigned col = jis & 0xFF;
  return (row == 0x76 || row == 0x77) && col >= 0x21 && col <= 0x7E;
}

int define_user_char(uint16_t jis, const uint8_t block[kUserCharBlock]) {
  if (!is_user_char(jis)) return -1;
  std::memcpy(slot(jis), block + 2, kUserCharPattern);
  return 0;
}

void read_user_char_pattern(uint16_t jis, uint8_t pattern[kUserCharPattern]) {
  if (!is_user_char(jis)) {
    std::memset(pattern, 0, kUserCharPattern);
    return;
  }
  std::memcpy(pattern, slot(jis), kUserCharPattern);
}

void reset_user_chars() { std::memset(g_patterns, 0, sizeof g_patterns); }

UserCharPicture user_char_picture(uint16_t jis) {
  if (!is_user_char(jis)) return {0, false};
  const uint8_t* p = slot(jis);
  for (const auto& k : kKnown) {
    if (matches(p, k)) return {k.cp, k.ambiguous};
  }
  for (int i = 0; i < kUserCharPattern; ++i) {
    if (p[i]) return {U'□', true};
  }
  return {0, false};
}

}  // namespace platform
