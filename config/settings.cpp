// The setting keys, their ranges and how each value is stored.
#include "config/settings.h"

#include <cstring>

namespace config {

Settings settings;

namespace {

enum class Kind { Colour, Blinking, Reversed, Data, Kilobytes, Seconds };

struct SettingKey {
  const char* key;
  long max;
  Kind kind;
  uint16_t Settings::*attribute;  // colour kinds and seconds
};

// Table order is the file's usual order.
constexpr SettingKey kKeys[kSettingCount] = {
    {"title    =", 7, Kind::Colour, &Settings::title},
    {"memory   =", 7, Kind::Colour, &Settings::memory},
    {"alart    =", 7, Kind::Blinking, &Settings::alart},
    {"data     =", 7, Kind::Data, &Settings::data},
    {"history  =", 7, Kind::Colour, &Settings::history},
    {"editor   =", 7, Kind::Colour, &Settings::editor},
    {"function =", 7, Kind::Reversed, &Settings::function},
    {"retract  =", 7, Kind::Colour, &Settings::retract},
    {"shiftkey =", 7, Kind::Reversed, &Settings::shiftkey},
    {"mode     =", 7, Kind::Reversed, &Settings::mode},
    {"column   =", 7, Kind::Reversed, &Settings::column},
    {"alart_lim=", 1000000, Kind::Kilobytes, nullptr},
    {"retract_t=", 32767, Kind::Seconds, &Settings::retract_t},
};

// The decimal value as the C library's atol reads it: leading blanks, a
// sign, digits up to the first other character; no digits give 0. Values
// far out of every range are held at a bound instead of overflowing.
long decimal_value(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (value < 100000000L) value = value * 10 + (*text - '0');
  }
  return negative ? -value : value;
}

void store(const SettingKey& k, long value, Settings& s) {
  uint16_t attribute = static_cast<uint16_t>((value << 5) | 1);
  switch (k.kind) {
    case Kind::Colour: s.*k.attribute = attribute; break;
    case Kind::Blinking: s.*k.attribute = attribute | 0x02; break;
    case Kind::Reversed: s.*k.attribute = attribute | 0x04; break;
    case Kind::Data:
      s.data = attribute;
      s.data_reversed = attribute | 0x04;
      break;
    case Kind::Kilobytes: s.alart_lim = static_cast<uint32_t>(value) * 1024; break;
    case Kind::Seconds: s.retract_t = static_cast<uint16_t>(value); break;
  }
}

}  // namespace

bool apply_setting(const char* field, Settings& s) {
  if (std::strlen(field) < static_cast<size_t>(kKeyLength)) return false;
  for (const SettingKey& k : kKeys) {
    if (std::memcmp(field, k.key, kKeyLength) != 0) continue;
    long value = decimal_value(field + kKeyLength);
    if (value < 0 || value > k.max) return false;
    store(k, value, s);
    return true;
  }
  return false;
}

}  // namespace config
