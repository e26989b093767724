// The PC-98 user-defined characters: INT 18h AH=1Ah defines one from a
// 34-byte block (two header bytes, then 16 rows of two bytes, left half
// first, bit 7 the leftmost dot); the character generator ports read a
// pattern back. The presenter shows the patterns it knows by a picture.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kUserCharBlock = 34;
inline constexpr int kUserCharPattern = 32;

// JIS codes 0x7621-0x767E and 0x7721-0x777E are user-definable.
bool is_user_char(uint16_t jis);

// INT 18h AH=1Ah: returns 0, or -1 for a code that is not user-definable.
int define_user_char(uint16_t jis, const uint8_t block[kUserCharBlock]);

// The character generator in dot-access mode: the 32 pattern bytes of a
// user-definable code (all 0 for one never defined).
void read_user_char_pattern(uint16_t jis, uint8_t pattern[kUserCharPattern]);

// Every user character back to undefined (for tests and start-up).
void reset_user_chars();

}  // namespace platform
