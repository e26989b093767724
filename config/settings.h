// The thirteen settings of ZORVA.CNF as the programs keep them: eleven
// colour attributes, the disk-space warning limit and the retract time, and
// how one setting line ("title    =5") is taken apart and stored.
#pragma once

#include <cstdint>

namespace config {

struct Settings {
  uint16_t title = 0xA1;          // colour 5
  uint16_t memory = 0xE1;         // 7
  uint16_t alart = 0x63;          // 3, blinking
  uint16_t data = 0xE1;           // 7
  uint16_t data_reversed = 0xE5;  // the data colour reversed: fields being edited
  uint16_t history = 0x81;        // 4
  uint16_t editor = 0xA1;         // 5
  uint16_t function = 0xE5;       // 7, reversed
  uint16_t retract = 0x81;        // 4
  uint16_t shiftkey = 0xA5;       // 5, reversed
  uint16_t mode = 0xA5;           // 5, reversed
  uint16_t column = 0xC5;         // 6, reversed
  uint32_t alart_lim = 300 * 1024;  // bytes
  uint16_t retract_t = 2;           // seconds
};

extern Settings settings;

// Every key is exactly ten characters, matched case-sensitively at the start
// of the line's one field; the value starts at the eleventh.
inline constexpr int kKeyLength = 10;
inline constexpr int kSettingCount = 13;

// Stores the setting that a setting line's field names, when its key is one
// of the thirteen and its value lies in the key's range. Returns true when
// a setting was stored.
bool apply_setting(const char* field, Settings& s);

}  // namespace config
