// One line of a text file through a 516-byte buffer.
#include "dos/text_lines.h"

#include <cstring>

#include "sjis/text.h"

namespace dos {

namespace {

// A line end right after a full piece belongs to that piece, so that a line
// of exactly n - 1 bytes is not followed by an empty one.
void take_line_end(platform::clib::Stream* file) {
  int c = platform::clib::fgetc(file);
  if (c >= 0 && c != '\n') platform::clib::ungetc(c, file);
}

// Skips what is left of a line up to its line end; true when anything was
// left.
bool skip_rest_of_line(platform::clib::Stream* file) {
  bool rest = false;
  for (int c; (c = platform::clib::fgetc(file)) >= 0 && c != '\n';) rest = true;
  return rest;
}

void drop_line_end(char* line, size_t* len) {
  if (*len > 0 && line[*len - 1] == '\n') line[--*len] = 0;
  if (*len > 0 && line[*len - 1] == '\r') line[--*len] = 0;
}

// One line, or its first piece. A line longer than n - 1 bytes goes on in
// the next call, or (whole) has its rest skipped and is cut after its last
// whole character.
int read_line_as(char* destination, int n, platform::clib::Stream* file, bool whole) {
  if (n > kLineBuffer) n = kLineBuffer;
  if (n < 2) return 0;
  char line[kLineBuffer];
  if (!platform::clib::fgets(line, n, file)) return 0;
  size_t len = std::strlen(line);
  bool full = len == static_cast<size_t>(n) - 1 && line[len - 1] != '\n';
  if (full && !whole) {
    take_line_end(file);
  } else if (full && skip_rest_of_line(file)) {
    sjis::copy_text(destination, static_cast<int>(len) + 1, line, static_cast<int>(len));
    return 1;
  }
  drop_line_end(line, &len);
  std::memcpy(destination, line, len + 1);
  return 1;
}

}  // namespace

int read_line(char* destination, int n, platform::clib::Stream* file) {
  return read_line_as(destination, n, file, false);
}

int read_whole_line(char* destination, int n, platform::clib::Stream* file) {
  return read_line_as(destination, n, file, true);
}

}  // namespace dos
