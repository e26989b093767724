// Shift-JIS byte rules shared by the text and path operations: lead bytes
// 0x81-0x9F and 0xE0-0xFC; the byte after a lead byte belongs to it.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace dos {

inline bool is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The length of the character at text[i]: 2 for a lead byte with a byte after it.
inline size_t char_length(const char* text, size_t i) {
  return is_lead_byte(static_cast<uint8_t>(text[i])) && text[i + 1] != 0 ? 2 : 1;
}

// Whether the last character of text[0..n) is a single-byte '\'.
inline bool ends_with_backslash(const char* text, size_t n) {
  size_t last = 0;
  for (size_t i = 0; i < n; i += char_length(text, i)) last = i;
  return n > 0 && text[last] == '\\' && char_length(text, last) == 1;
}

// Copies src, at most n bytes of it (less at its NUL), into out, which holds
// capacity bytes with the closing NUL, without ever splitting a double-byte
// character: one that would not fit whole, or whose second byte lies beyond
// the n bytes, is left out with everything after it. out may be src itself
// (a text cut in place). Returns the bytes copied.
int copy_text(char* out, int capacity, const char* src, int n = INT_MAX);

}  // namespace dos
