// Short names, long names and their entries.
#include "diskimage/fat_names.h"

#include <cstring>

#include "cp932/cp932.h"
#include "cp932/dos_short_name.h"
#include "diskimage/image_bytes.h"
#include "sjis/text.h"

namespace platform::image {

namespace {

// Where the 13 characters of a long-name entry lie.

bool allowed_in_long_name(char32_t c) {
  // The test for 0x80 must come before strchr, which looks at only the low byte: U+015C would
  // otherwise be taken for a backslash, 0x5C. The lower bound keeps out 0, which strchr would find
  // as the string's end.
  return c >= 0x20 && (c >= 0x80 || !std::strchr("\\/:*?\"<>|", static_cast<int>(c)));
}


}  // namespace

// The output is filled with blanks first, so it is overwritten even when the result is false.
bool short_name_of(std::string_view name, ShortName* out) {
  out->fill(' ');
  if (name == "." || name == "..") {
    std::memcpy(out->data(), name.data(), name.size());
    return true;
  }
  // The copies below have no bounds of their own; they rely on this check to keep the base within
  // 8 bytes and the extension within 3.
  if (!dos::is_valid_short_name(name)) return false;
  std::string upper_name = dos::upper_dos_name(name);
  // The last dot separates the extension. Without one, dot stays npos and substr gives the whole
  // name as the base.
  size_t dot = std::string::npos;
  for (size_t i = 0; i < upper_name.size(); i += sjis::pair_length(upper_name, i)) {
    if (upper_name[i] == '.') dot = i;
  }
  std::string base = upper_name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : upper_name.substr(dot + 1);
  std::memcpy(out->data(), base.data(), base.size());
  std::memcpy(out->data() + 8, ext.data(), ext.size());
  if ((*out)[0] == kSlotDeleted) (*out)[0] = kSlotStoredE5;
  return true;
}

// Only trailing blanks go, so a blank inside a name survives. A name without an extension gets no
// dot, which also gives "." and ".." back unchanged.
std::string text_of(const ShortName& name) {
  std::string base(reinterpret_cast<const char*>(name.data()), 8);
  std::string ext(reinterpret_cast<const char*>(name.data()) + 8, 3);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  if (!base.empty() && static_cast<uint8_t>(base[0]) == kSlotStoredE5) base[0] = static_cast<char>(kSlotDeleted);
  return ext.empty() ? base : base + "." + ext;
}

uint8_t long_name_checksum(const ShortName& name) {
  uint8_t sum = 0;
  // Rotates the sum right by one bit, then adds the byte, modulo 256. For a name starting "AB" the
  // sum is 0x41, then 0x80 + 0x20 + 0x42 = 0xE2.
  for (uint8_t b : name) sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + b);
  return sum;
}

bool utf16_of(std::string_view name, std::u16string* out) {
  out->clear();
  for (size_t i = 0; i < name.size();) {
    size_t len = sjis::pair_length(name, i);
    uint8_t b = static_cast<uint8_t>(name[i]);
    char32_t c = len == 2 ? cp932_to_unicode(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(name[i + 1])))
                          : cp932_byte_to_unicode(b);
    // A character above 0xFFFF would need two UTF-16 units, so it is refused. On failure the
    // output holds the part converted so far.
    if (c == 0 || c > 0xFFFF || !allowed_in_long_name(c)) return false;
    out->push_back(static_cast<char16_t>(c));
    i += len;
  }
  return !out->empty() && out->size() <= kMaxLongName;
}

std::string cp932_of(const std::u16string& name, bool* lossy) {
  std::string out;
  *lossy = false;
  for (char16_t c : name) {
    // Surrogates are replaced one unit at a time, so a character stored as a pair shows as two
    // '_'.
    int code = c >= 0xD800 && c <= 0xDFFF ? -1 : unicode_to_cp932(c);
    // Forbidden characters found on disk are replaced too; a '\' or '/' let through would later
    // split the path.
    if (code < 0 || code == 0 || !allowed_in_long_name(c)) {
      out += '_';
      *lossy = true;
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

std::vector<Slot> long_name_slots(const std::u16string& name, const ShortName& short_name) {
  // Rounded up: 13 characters take one entry, 14 take two.
  size_t count = (name.size() + kLongNameChars - 1) / kLongNameChars;
  uint8_t sum = long_name_checksum(short_name);
  std::vector<Slot> slots(count);
  for (size_t k = 0; k < count; ++k) {  // piece k (from 0) goes in slot count - 1 - k
    Slot& s = slots[count - 1 - k];
    s.fill(0);
    // Numbers start at 1. A name of 20 characters gives order bytes 0x42 and then 0x01 on disk.
    s[kSlotOrder] = static_cast<uint8_t>((k + 1) | (k + 1 == count ? 0x40 : 0));
    s[kSlotAttributes] = kLongNameAttributes;
    s[kSlotChecksum] = sum;
    for (size_t j = 0; j < kLongNameChars; ++j) {
      size_t i = k * kLongNameChars + j;
      // One zero unit ends the name and 0xFFFF fills the rest. A name that fills its last entry
      // exactly has neither.
      uint32_t unit = i < name.size() ? name[i] : i == name.size() ? 0x0000 : 0xFFFF;
      put16(&s[kSlotUnits[j]], unit);
    }
  }
  return slots;
}

// The output gets no terminator; a full entry returns 13, so the caller must use the count.
size_t read_long_name_piece(const uint8_t* slot, char16_t* out) {
  size_t n = 0;
  for (size_t at : kSlotUnits) {
    char16_t c = static_cast<char16_t>(get16(slot + at));
    if (c == 0) break;
    out[n++] = c;
  }
  return n;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    size_t len = sjis::pair_length(a, i);
    // Two-byte characters are compared exactly, because their second byte can have the value of an
    // ASCII letter and must not be case-folded.
    if (len == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
    } else if (sjis::ascii_upper(a[i]) != sjis::ascii_upper(b[i])) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace platform::image
