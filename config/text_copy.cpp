// Whole-character bounded copies.
#include "config/text_copy.h"

#include <cstdint>
#include <cstring>

#include "platform/cp932.h"

namespace config {

// Copies whole characters while they and a final zero fit: capacity 4 takes a double-byte
// character and a single byte, but only the first of two double-byte ones. Capacity must be at
// least 1.
int copy_text(char* out, int capacity, const char* src, int n) {
  int i = 0;
  while (i < n && src[i]) {
    bool pair = platform::is_cp932_lead(static_cast<uint8_t>(src[i])) && i + 1 < n && src[i + 1];
    int width = pair ? 2 : 1;
    if (i + width > capacity - 1) break;
    std::memcpy(out + i, src + i, width);
    i += width;
  }
  out[i] = 0;
  return i;
}

int copy_text(char* out, int capacity, const char* src) {
  return copy_text(out, capacity, src, static_cast<int>(std::strlen(src)));
}

}  // namespace config
