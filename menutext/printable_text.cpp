// Control bytes and bytes that are no character, shown as text.
#include "menutext/printable_text.h"

#include <cstdio>

#include "sjis/text.h"

namespace menutext {

namespace {

// Meant for a byte that pair_length has not joined with the next one: the lead byte of a complete
// pair would count as no character too.
bool no_character(uint8_t b) { return b == 0x80 || b == 0xA0 || b >= 0xFD || sjis::is_lead_byte(b); }

}  // namespace

std::string printable(std::string_view cp932) {
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    size_t n = sjis::pair_length(cp932, i);
    uint8_t b = static_cast<uint8_t>(cp932[i]);
    if (n == 2) {
      out.append(cp932.substr(i, 2));
    } else if (b < 0x20 || b == 0x7F) {
      out += '^';
      // Flipping bit 0x40 gives the caret letter: 0x1B becomes 0x5B, '[', and 0x7F becomes 0x3F,
      // '?'.
      out += static_cast<char>(b ^ 0x40);
    } else if (no_character(b)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    } else {
      out += static_cast<char>(b);
    }
    i += n;
  }
  return out;
}

}  // namespace menutext
