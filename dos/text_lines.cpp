// One line of a text file through a 516-byte buffer.
#include "dos/text_lines.h"

#include <cstring>

namespace dos {

int read_line(char* destination, int n, platform::clib::Stream* file) {
  if (n > kLineBuffer) n = kLineBuffer;
  if (n < 2) return 0;
  char line[kLineBuffer];
  if (!platform::clib::fgets(line, n, file)) return 0;
  size_t len = std::strlen(line);
  if (len > 0 && line[len - 1] == '\n') line[--len] = 0;
  if (len > 0 && line[len - 1] == '\r') line[--len] = 0;
  std::memcpy(destination, line, len + 1);
  return 1;
}

}  // namespace dos
