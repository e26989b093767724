// Little-endian fields in a string of bytes, for the tests that write and
// patch disk structures: put16/put32 write at an offset (which must be
// inside), get8/16/32 read (0 past the end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image_test {

inline void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
inline void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v);
  put16(s, at + 2, v >> 16);
}
inline uint32_t get8(const std::string& s, size_t at) { return at < s.size() ? static_cast<uint8_t>(s[at]) : 0; }
inline uint32_t get16(const std::string& s, size_t at) { return get8(s, at) | get8(s, at + 1) << 8; }
inline uint32_t get32(const std::string& s, size_t at) { return get16(s, at) | get16(s, at + 2) << 16; }

}  // namespace image_test
