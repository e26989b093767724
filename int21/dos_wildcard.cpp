// The 8.3 and long-name wildcard rules.
#include "int21/dos_wildcard.h"

#include <cstdint>

#include "cp932/dos_short_name.h"
#include "sjis/text.h"

namespace platform::dos {

namespace {


// Fills one FCB field from s[i...] up to a '.' or the end; returns where it
// stopped. A character that does not fit whole is left out and sets *cut.
size_t fill_field(std::string_view s, size_t i, char* field, size_t width, bool* cut) {
  size_t n = 0;
  while (i < s.size() && s[i] != '.') {
    size_t len = sjis::pair_length(s, i);
    if (s[i] == '*') {
      while (n < width) field[n++] = '?';
    } else if (n + len <= width) {
      for (size_t k = 0; k < len; ++k) field[n++] = len == 1 ? sjis::ascii_upper(s[i]) : s[i + k];
    } else {
      *cut = true;
    }
    i += len;
  }
  return i;
}

// The FCB form of a name or pattern; *fits when nothing was left out.
FcbName fill_form(std::string_view name, bool* fits) {
  FcbName f;
  f.fill(' ');
  *fits = true;
  if (name == "." || name == "..") {
    for (size_t i = 0; i < name.size(); ++i) f[i] = '.';
    return f;
  }
  bool cut = false;
  size_t i = fill_field(name, 0, f.data(), 8, &cut);
  bool has_base = i > 0;
  if (i < name.size()) i = fill_field(name, i + 1, f.data() + 8, 3, &cut);
  *fits = has_base && !cut && i >= name.size();  // i short of the end: a second dot
  return f;
}

// One character of a long name at s[i], compared without letter case.
bool same_char(std::string_view a, size_t i, std::string_view b, size_t j, size_t len) {
  if (sjis::pair_length(b, j) != len) return false;
  for (size_t k = 0; k < len; ++k) {
    if (sjis::ascii_upper(a[i + k]) != sjis::ascii_upper(b[j + k])) return false;
  }
  return true;
}

// Wildcard matching that goes back only to the last '*' (no blow-up).
bool glob(std::string_view p, std::string_view s) {
  size_t i = 0;
  size_t j = 0;
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (j < s.size()) {
    if (i < p.size() && p[i] == '*') {
      star = ++i;
      resume = j;
      continue;
    }
    size_t plen = i < p.size() ? sjis::pair_length(p, i) : 0;
    if (plen && ((plen == 1 && p[i] == '?') || same_char(p, i, s, j, plen))) {
      i += plen;
      j += sjis::pair_length(s, j);
      continue;
    }
    if (star == std::string_view::npos) return false;
    resume += sjis::pair_length(s, resume);
    j = resume;
    i = star;
  }
  while (i < p.size() && p[i] == '*') ++i;
  return i == p.size();
}

}  // namespace

FcbName fcb_form(std::string_view pattern) {
  bool fits;
  return fill_form(pattern, &fits);
}

bool fcb_match(const FcbName& pattern, std::string_view name) {
  bool fits;
  FcbName f = fill_form(name, &fits);
  if (!fits) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != f[i]) return false;
  }
  return true;
}

bool long_name_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  return glob(pattern, name);
}

}  // namespace platform::dos
