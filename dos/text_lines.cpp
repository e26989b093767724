// One line of a text file through a 516-byte buffer.
#include "dos/text_lines.h"

#include <cstring>

namespace dos {

namespace {

// A line end right after a full piece belongs to that piece, so that a line
// of exactly n - 1 bytes is not followed by an empty one.
void take_line_end(platform::clib::Stream* file) {
  int c = platform::clib::fgetc(file);
  if (c >= 0 && c != '\n') platform::clib::ungetc(c, file);
}

}  // namespace

int read_line(char* destination, int n, platform::clib::Stream* file) {
  if (n > kLineBuffer) n = kLineBuffer;
  if (n < 2) return 0;
  char line[kLineBuffer];
  if (!platform::clib::fgets(line, n, file)) return 0;
  size_t len = std::strlen(line);
  if (len == static_cast<size_t>(n) - 1 && line[len - 1] != '\n') take_line_end(file);
  if (len > 0 && line[len - 1] == '\n') line[--len] = 0;
  if (len > 0 && line[len - 1] == '\r') line[--len] = 0;
  std::memcpy(destination, line, len + 1);
  return 1;
}

}  // namespace dos
