// Case-blind comparisons and the bounded text builder.
#include "installer/texts.h"

#include <cstdint>
#include <cstring>

#include "sjis/text.h"

namespace installer {

namespace {


// Compares n bytes (or up to the NUL of a when n is -1); letters of either
// case match, the bytes of a double-byte character only exactly.
bool same_prefix(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (sjis::is_lead_byte(static_cast<uint8_t>(a[i])) && a[i + 1] != 0) {
      if (a[i] != b[i] || (i + 1 < n && a[i + 1] != b[i + 1])) return false;
      ++i;
      continue;
    }
    if (sjis::ascii_upper(a[i]) != sjis::ascii_upper(b[i])) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace

bool equal_ignoring_case(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && same_prefix(a, b, std::strlen(a));
}

bool starts_with_ignoring_case(const char* text, const char* prefix) {
  size_t n = std::strlen(prefix);
  return std::strlen(text) >= n && same_prefix(prefix, text, n);
}

sjis::TextBuilder& append_separator(sjis::TextBuilder& path) {
  if (!sjis::ends_with_backslash(path.text(), static_cast<size_t>(path.length()))) path.append("\\");
  return path;
}

}  // namespace installer
