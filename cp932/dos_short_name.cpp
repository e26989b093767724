// Valid 8.3 names and the BASIS~N.EXT aliases of the others.
#include "cp932/dos_short_name.h"

#include <array>
#include <cstdint>

#include "sjis/text.h"

namespace platform::dos {

namespace {

// Tells whether a CP932 name is already in 8.3 form, and builds or takes apart the numbered alias
// of one that is not. alias_parts leaves the basis uncut, because alias_prefix can cut it only
// once the width of the number is known. The loops that classify, cut or upper-case characters
// step by sjis::pair_length, so that a trail byte equal to an ASCII letter is not taken for one.
constexpr size_t kBaseBytes = 8;
constexpr size_t kExtBytes = 3;

// Single bytes that a short name may hold: letters, digits, half-width
// katakana and these symbols.
constexpr std::array<bool, 256> kShortNameBytes = [] {
  std::array<bool, 256> bytes{};
  // An int, as a uint8_t would wrap after 255 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    bytes[b] = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || (b >= 0xA1 && b <= 0xDF);
  }
  for (const char* c = "!#$%&'()-@^_`{}~"; *c; ++c) bytes[static_cast<uint8_t>(*c)] = true;
  return bytes;
}();

bool is_short_name_byte(uint8_t b) { return kShortNameBytes[b]; }


// The short-name form of one character: itself upper-cased, or '_'.
void append_short_char(std::string& out, std::string_view s, size_t i, size_t len) {
  // A pair passes unchanged: upper-casing a trail byte that equals a letter would give another
  // character.
  if (len == 2) {
    out.append(s.substr(i, 2));
    return;
  }
  uint8_t b = static_cast<uint8_t>(s[i]);
  out += is_short_name_byte(b) ? static_cast<char>(sjis::ascii_upper(b)) : '_';
}

// The first characters of s that fit in `room` bytes.
std::string cut_to(const std::string& s, size_t room) {
  size_t i = 0;
  while (i < s.size()) {
    size_t len = sjis::pair_length(s, i);
    // A pair that would straddle the limit is left out whole: two pairs cut to 3 bytes give 2.
    if (i + len > room) break;
    i += len;
  }
  return s.substr(0, i);
}

// Splits a long name into the mapped basis and extension of its alias.
void alias_parts(std::string_view name, std::string* base, std::string* ext) {
  size_t start = 0;
  while (start < name.size() && name[start] == '.') ++start;
  size_t last_dot = std::string_view::npos;
  // The search starts after the leading dots, so ".bashrc" has no extension, while "a.tar.gz"
  // gives ATAR and GZ.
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
      // A second dot, or one with nothing before it, fails, and so do "." and "..".
      if (dot || base == 0) return false;
      dot = true;
    } else if (len == 2 || is_short_name_byte(b)) {
      (dot ? ext : base) += len;
    } else {
      return false;
    }
    i += len;
  }
  return base >= 1 && base <= kBaseBytes && ext <= kExtBytes && (!dot || ext >= 1);
}

std::string upper_dos_name(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size();) {
    size_t len = sjis::pair_length(out, i);
    if (len == 1) out[i] = sjis::ascii_upper(out[i]);
    i += len;
  }
  return out;
}

AliasStem alias_stem(std::string_view long_name) {
  AliasStem stem;
  alias_parts(long_name, &stem.base, &stem.ext);
  return stem;
}

std::string alias_prefix(const std::string& base, uint32_t n) {
  size_t tail = 2;  // '~' and the first digit
  for (uint32_t rest = n / 10; rest != 0; rest /= 10) ++tail;
  // With n = 12, tail is 3 and five bytes are left. With six digits one byte is left, too little
  // for a pair, hence the "_" below. More than seven digits would wrap this unsigned subtraction.
  std::string prefix = cut_to(base, kBaseBytes - tail);
  return prefix.empty() ? "_" : prefix;
}

std::string alias_text(const std::string& prefix, uint32_t n, const std::string& ext) {
  std::string alias = prefix + "~" + std::to_string(n);
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

bool split_alias(std::string_view short_name, std::string* prefix, uint32_t* n, std::string* ext) {
  size_t dot = short_name.find('.');
  std::string_view base = short_name.substr(0, dot);
  size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0) return false;
  std::string_view digits = base.substr(tilde + 1);
  // Six digits are the width of kMaxAliasNumber, and keep value from overflowing.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  *prefix = std::string(base.substr(0, tilde));
  *n = value;
  *ext = dot == std::string_view::npos ? std::string() : std::string(short_name.substr(dot + 1));
  return true;
}

std::string make_alias(std::string_view long_name, const std::set<std::string>& taken) {
  AliasStem stem = alias_stem(long_name);
  for (uint32_t n = 1; n <= kMaxAliasNumber; ++n) {
    // The prefix is cut anew for each n: LONGNA~9 is followed by LONGN~10. The whole alias is
    // looked up, so names with different extensions can share a number.
    std::string alias = alias_of(stem, n);
    if (!taken.count(alias)) return alias;
  }
  return "";
}

}  // namespace platform::dos
