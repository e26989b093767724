// Whole-character bounded copies.
#include "dos/sjis_text.h"

namespace dos {

int copy_text(char* out, int capacity, const char* src, int n) {
  if (capacity <= 0) return 0;
  int i = 0;
  while (i < n && src[i]) {
    bool lead = is_lead_byte(static_cast<uint8_t>(src[i]));
    if (lead && i + 1 >= n) break;  // its second byte is not ours to copy
    int width = lead && src[i + 1] ? 2 : 1;
    if (i + width > capacity - 1) break;
    for (int k = 0; k < width; ++k) out[i + k] = src[i + k];
    i += width;
  }
  out[i] = 0;
  return i;
}

}  // namespace dos
