// Valid 8.3 names and the BASIS~N.EXT aliases of the others.
#include "platform/dos_short_name.h"

#include <cstdint>
#include <cstring>

#include "sjis/text.h"

namespace platform::dos {

namespace {

constexpr size_t kBaseBytes = 8;
constexpr size_t kExtBytes = 3;
// The longest tail, "~999999", takes seven bytes, so make_alias always has at least one byte of
// room for the basis and its unsigned subtraction cannot wrap.
constexpr int kMaxAliasNumber = 999999;

// Single bytes that a short name may hold besides letters and digits.
bool is_short_name_byte(uint8_t b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  if (b >= 0xA1 && b <= 0xDF) return true;  // half-width katakana
  // strchr also finds the terminating NUL, so without the zero test a NUL byte would count as
  // valid.
  return b != 0 && std::strchr("!#$%&'()-@^_`{}~", b) != nullptr;
}

uint8_t upper(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b; }

// The short-name form of one character: itself upper-cased, or '_'.
void append_short_char(std::string& out, std::string_view s, size_t i, size_t len) {
  // A pair is copied untouched, because its trail byte can have the value of a lower-case letter
  // and upper-casing it would make another character.
  if (len == 2) {
    out.append(s.substr(i, 2));
    return;
  }
  uint8_t b = static_cast<uint8_t>(s[i]);
  out += is_short_name_byte(b) ? static_cast<char>(upper(b)) : '_';
}

// The first characters of s that fit in `room` bytes.
std::string cut_to(const std::string& s, size_t room) {
  size_t i = 0;
  while (i < s.size()) {
    size_t len = sjis::pair_length(s, i);
    if (i + len > room) break;
    i += len;
  }
  return s.substr(0, i);
}

// Splits a long name into the mapped basis and extension of its alias.
void alias_parts(std::string_view name, std::string* base, std::string* ext) {
  // Leading dots are skipped before the search for the last dot, so ".profile" is all basis with
  // no extension, while "a.b.txt" gives "AB" and "TXT".
  size_t start = 0;
  while (start < name.size() && name[start] == '.') ++start;
  size_t last_dot = std::string_view::npos;
  for (size_t i = start; i < name.size(); i += sjis::pair_length(name, i)) {
    if (name[i] == '.') last_dot = i;
  }
  for (size_t i = start; i < name.size();) {
    size_t len = sjis::pair_length(name, i);
    bool in_ext = last_dot != std::string_view::npos && i > last_dot;
    if (name[i] != ' ' && name[i] != '.') append_short_char(in_ext ? *ext : *base, name, i, len);
    i += len;
  }
  *ext = cut_to(*ext, kExtBytes);
}

}  // namespace

bool is_valid_short_name(std::string_view name) {
  size_t base = 0;
  size_t ext = 0;
  bool dot = false;
  for (size_t i = 0; i < name.size();) {
    size_t len = sjis::pair_length(name, i);
    uint8_t b = static_cast<uint8_t>(name[i]);
    if (len == 1 && b == '.') {
      // A dot needs a basis before it and may occur once, so ".a" and "a.b.c" fail here.
      if (dot || base == 0) return false;
      dot = true;
    } else if (len == 2 || is_short_name_byte(b)) {
      (dot ? ext : base) += len;
    } else {
      return false;
    }
    i += len;
  }
  // Lengths count bytes, so four double-byte characters fill the basis. A trailing dot, as in
  // "abc.", fails for want of an extension.
  return base >= 1 && base <= kBaseBytes && ext <= kExtBytes && (!dot || ext >= 1);
}

std::string upper_dos_name(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size();) {
    size_t len = sjis::pair_length(out, i);
    if (len == 1) out[i] = static_cast<char>(upper(static_cast<uint8_t>(out[i])));
    i += len;
  }
  return out;
}

std::string make_alias(std::string_view long_name, const std::set<std::string>& taken) {
  std::string base;
  std::string ext;
  alias_parts(long_name, &base, &ext);
  for (int n = 1; n <= kMaxAliasNumber; ++n) {
    std::string tail = "~" + std::to_string(n);
    // The basis shrinks as the number grows: "LONGNAME" gives "LONGNA~1", then "LONGN~10".
    std::string basis = cut_to(base, kBaseBytes - tail.size());
    // Empty when nothing was left of the name, or when a double-byte character meets a room of one
    // byte.
    if (basis.empty()) basis = "_";
    std::string alias = basis + tail + (ext.empty() ? "" : "." + ext);
    // The match is byte for byte, so names in taken must be upper-cased already.
    if (!taken.count(alias)) return alias;
  }
  return "";
}

}  // namespace platform::dos
