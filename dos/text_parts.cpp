// Splitting a text at a separator byte, and prefixes.
#include "dos/text_parts.h"

#include <cstring>

#include "sjis/text.h"

namespace dos {

// The list entries point into text itself, so they last only as long as it does. With '&' and max
// 4, "a&&b& c" gives "a&b" and "c" and returns 2.
int split_at(char* text, char** list, int max, char separator) {
  if (max < 1) return -1;
  int count = 0;
  bool in_part = false;
  size_t i = 0;
  while (text[i] != 0) {
    size_t len = sjis::char_length(text, i);
    bool is_separator = len == 1 && text[i] == separator;
    if (is_separator && text[i + 1] == separator) {
      // A doubled separator: the first goes, the second is an ordinary byte.
      std::memmove(text + i, text + i + 1, std::strlen(text + i + 1) + 1);
      is_separator = false;
    } else if (is_separator) {
      text[i] = 0;
      in_part = false;
      ++i;
      continue;
    }
    if (!in_part && text[i] == ' ' && len == 1) {
      ++i;
      continue;
    }
    // Empty or blank stretches between separators never get here, so they make no entry.
    if (!in_part) {
      list[count++] = text + i;
      // Stopping at max keeps the store above in bounds and leaves a free entry for the closing
      // null.
      if (count == max) return -1;
      in_part = true;
    }
    i += sjis::char_length(text, i);
  }
  if (count < max) list[count] = nullptr;
  return count;
}

int prepend_string(char* text, size_t size, const char* prefix) {
  size_t n = std::strlen(text);
  size_t p = std::strlen(prefix);
  if (n + p + 1 > size) return -1;
  // The text moves first, its terminator included, because the prefix then overwrites its old
  // place; the two ranges may overlap.
  std::memmove(text + p, text, n + 1);
  std::memcpy(text, prefix, p);
  return 0;
}

}  // namespace dos
