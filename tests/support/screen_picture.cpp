// The dump of page 0 is UTF-8; a glyph takes one or two columns.
#include "tests/support/screen_picture.h"

#include "screen/text_screen.h"
#include "terminal/headless.h"

namespace test {

namespace {

// Bytes of the UTF-8 sequence at s[i] and its code point.
size_t decode(const std::string& s, size_t i, char32_t* cp) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *cp = c;
  return len;
}

// Columns a glyph of the dump takes: the ideographs, kana and full-width
// forms two, everything else (line graphics, half-width kana) one.
int columns_of(char32_t cp) {
  if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
  return cp >= 0x2E80 ? 2 : 1;
}

}  // namespace

std::string picture(int left, int top, int right, int bottom) {
  std::string out;
  for (int r = top; r <= bottom; ++r) {
    std::string line = platform::headless::screen_line(r);
    int col = 0;
    for (size_t i = 0; i < line.size() && col <= right;) {
      char32_t cp;
      size_t len = decode(line, i, &cp);
      if (col >= left) out.append(line, i, len);
      col += columns_of(cp);
      i += len;
    }
    out += '\n';
  }
  return out;
}

void fill_background() {
  for (int r = 0; r < 25; ++r) screen::repeat_cell(0, r, 0x41, static_cast<uint16_t>('a' + r), 80);
}

}  // namespace test
