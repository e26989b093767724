// Host names to DOS names and back.
#include "cp932/dos_names.h"

#include <array>
#include <cstdint>

#include "cp932/cp932.h"
#include "cp932/dos_short_name.h"
#include "sjis/text.h"

namespace platform::dos {

namespace {

// Single bytes that no DOS name holds.
constexpr std::array<bool, 256> kForbiddenBytes = [] {
  // Built at compile time. Space and the bytes from 0x80 up stay allowed.
  std::array<bool, 256> bytes{};
  for (int b = 0; b < 0x20; ++b) bytes[b] = true;
  bytes[0x7F] = true;
  for (const char* c = "\"*/:<>?\\|"; *c; ++c) bytes[static_cast<uint8_t>(*c)] = true;
  return bytes;
}();

bool is_forbidden_byte(uint8_t b) { return kForbiddenBytes[b]; }

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// Converts first and checks afterwards, so both branches pass through the same replacement loop.
// Different host names can end up equal: "a:b" and "a?b" both give "a_b", and lossy tells that the
// name no longer stands for the host's exactly.
DosName dos_name_of_host(std::string_view host) {
  DosName name;
  if (is_ascii(host)) {  // the same bytes in CP932
    name.text.assign(host);
    name.lossy = false;
  } else {
    name.lossy = !utf8_to_cp932(host.data(), host.size(), name.text, '_');
  }
  for (size_t i = 0; i < name.text.size();) {
    // Steps by whole characters, because a trail byte may equal '\' or '|' and overwriting it
    // would destroy the character.
    size_t len = sjis::pair_length(name.text, i);
    if (len == 1 && is_forbidden_byte(static_cast<uint8_t>(name.text[i]))) {
      name.text[i] = '_';
      name.lossy = true;
    }
    i += len;
  }
  return name;
}

std::string_view trim_dos_name(std::string_view dos) {
  // Kept whole, since the loop below would trim both to nothing.
  if (dos == "." || dos == "..") return dos;
  while (!dos.empty() && (dos.back() == '.' || dos.back() == ' ')) dos.remove_suffix(1);
  // "A. ." becomes "A" and "..." becomes empty. Trail bytes start at 0x40, above '.' and ' ', so
  // trimming bytewise from the end leaves double-byte characters intact.
  return dos;
}

bool has_wildcards(std::string_view name) {
  for (size_t i = 0; i < name.size(); i += sjis::pair_length(name, i)) {
    if (name[i] == '*' || name[i] == '?') return true;
  }
  return false;
}

bool host_name_of_dos(std::string_view dos, std::string* host) {
  dos = trim_dos_name(dos);
  // Tested after trimming, so a name of only dots and blanks, such as "...", is refused here as
  // empty.
  if (dos.empty() || dos == "." || dos == "..") return false;
  for (size_t i = 0; i < dos.size();) {
    size_t len = sjis::pair_length(dos, i);
    // Refuses wildcards and path separators too, leaving *host untouched.
    if (len == 1 && is_forbidden_byte(static_cast<uint8_t>(dos[i]))) return false;
    i += len;
  }
  // cp932_to_utf8 appends, so old contents must go first. When it returns false, *host holds the
  // text with '?' replacements and must not be used as the name.
  host->clear();
  return cp932_to_utf8(dos.data(), dos.size(), *host);
}

}  // namespace platform::dos
