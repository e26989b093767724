// Shift-JIS byte rules for every layer: which bytes open and close a
// double-byte character, how long the character at a byte is, and bounded
// copies that never split one. Header-only, so that the lowest layer can
// use it as well as the programs.
//
// Lead bytes are 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and
// 0x80-0xFC. Stored texts are measured with char_length (a lead byte takes
// whatever byte follows it, as DOS does); the one-line editors step with
// pair_at, which also asks the second byte to be a trail byte, so that a
// lead byte before a blank or a control byte stays one character.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sjis {

constexpr bool is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_trail_byte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// A single byte as DOS upper-cases names: an ASCII letter in capitals, any
// other byte as it is (the caller skips the second byte of a double-byte
// character, which may look like a letter).
constexpr uint8_t ascii_upper(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b; }
constexpr char ascii_upper(char c) { return static_cast<char>(ascii_upper(static_cast<uint8_t>(c))); }

// Whether a path begins with a drive: an ASCII letter of either case and ':'.
constexpr bool starts_with_drive(const char* path) {
  char c = static_cast<char>(path[0] | 0x20);
  return c >= 'a' && c <= 'z' && path[1] == ':';
}

// The JIS code (first byte high) of a double-byte character given as
// lead << 8 | trail; 0 when the second byte is not a trail byte.
constexpr uint16_t jis_of_pair(uint16_t pair) {
  unsigned l = pair >> 8;
  unsigned t = pair & 0xFF;
  unsigned j1 = (l & 0x3F) * 2 + 0x1F;
  unsigned j2;
  if (t >= 0x40 && t <= 0x7E) {
    j2 = t - 0x1F;
  } else if (t >= 0x80 && t <= 0x9E) {
    j2 = t - 0x20;
  } else if (t >= 0x9F && t <= 0xFC) {
    j1 += 1;
    j2 = t - 0x7E;
  } else {
    return 0;
  }
  return static_cast<uint16_t>(j1 << 8 | j2);
}

// The Shift-JIS pair (lead << 8 | trail) of a JIS code.
constexpr uint16_t pair_of_jis(uint16_t jis) {
  unsigned j1 = jis >> 8;
  unsigned j2 = jis & 0xFF;
  unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  unsigned s2 = j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
  return static_cast<uint16_t>(s1 << 8 | s2);
}

// The length of the character at text[i]: 2 for a lead byte with a byte
// after it, else 1.
inline size_t char_length(const char* text, size_t i) {
  return is_lead_byte(static_cast<uint8_t>(text[i])) && text[i + 1] != 0 ? 2 : 1;
}

// The ASCII letters of a NUL-terminated text in capitals, in place; the
// bytes of double-byte characters stay as they are.
inline void upper_ascii_letters(char* text) {
  for (size_t i = 0; text[i]; i += char_length(text, i)) text[i] = ascii_upper(text[i]);
}

// Whether a double-byte character (a lead byte and a trail byte) starts at
// text[i].
inline bool pair_at(const char* text, int i) {
  return is_lead_byte(static_cast<uint8_t>(text[i])) && is_trail_byte(static_cast<uint8_t>(text[i + 1]));
}

// The bytes of the character at text[i] by pair_at: 2 or 1.
inline int pair_length(const char* text, int i) { return pair_at(text, i) ? 2 : 1; }

// The length of the character at s[i] of a counted text: 2 for a lead byte
// with a trail byte after it inside s, else 1.
inline size_t pair_length(std::string_view s, size_t i) {
  bool pair = i + 1 < s.size() && is_lead_byte(static_cast<uint8_t>(s[i])) && is_trail_byte(static_cast<uint8_t>(s[i + 1]));
  return pair ? 2 : 1;
}

// Where the character before byte index i starts, walking pair_at from the
// text's start, so that the second byte of a kanji is never taken for the
// first byte of the next character.
inline int pair_start_before(const char* text, int i) {
  int start = 0;
  for (int at = 0; at < i;) {
    start = at;
    at += pair_at(text, at) ? 2 : 1;
  }
  return start;
}

// Where the character that holds byte i of text starts (i itself when it
// starts a character or lies at or past the end).
inline int pair_start_at(const char* text, int i) {
  int at = 0;
  while (at < i) {
    if (text[at] == 0) return i;  // i lies past the end
    int next = at + pair_length(text, at);
    if (next > i) return at;
    at = next;
  }
  return at;
}

// Whether the last character of text[0..n) is a single-byte '\' (the
// second byte of 表 is 0x5C too).
inline bool ends_with_backslash(const char* text, size_t n) {
  size_t last = 0;
  for (size_t i = 0; i < n; i += char_length(text, i)) last = i;
  return n > 0 && text[last] == '\\' && char_length(text, last) == 1;
}

// The bytes of src that copy_text takes when the room is not the limit: at
// most n, up to its NUL, without a double-byte character whose second byte
// lies beyond n.
inline int whole_length(const char* src, int n = INT_MAX) {
  int i = 0;
  while (i < n && src[i]) {
    bool lead = is_lead_byte(static_cast<uint8_t>(src[i]));
    if (lead && i + 1 >= n) break;
    i += lead && src[i + 1] ? 2 : 1;
  }
  return i;
}

// Copies src, at most n bytes of it (less at its NUL), into out, which holds
// capacity bytes with the closing NUL, without ever splitting a double-byte
// character: one that would not fit whole, or whose second byte lies beyond
// the n bytes, is left out with everything after it. out may be src itself
// (a text cut in place). Returns the bytes copied.
inline int copy_text(char* out, int capacity, const char* src, int n = INT_MAX) {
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

// The same byte by byte, for texts whose bytes stand each for one cell
// (ANK text) or that are not text (key-table entries): at most n bytes, as
// many as capacity holds with the closing NUL.
inline int copy_bytes(char* out, int capacity, const char* src, int n = INT_MAX) {
  if (capacity <= 0) return 0;
  int i = 0;
  for (; i < n && i < capacity - 1 && src[i]; ++i) out[i] = src[i];
  out[i] = 0;
  return i;
}

// A text put together piece by piece in a buffer of capacity bytes: each
// append takes the whole characters that still fit and always leaves a
// closing NUL; fits() says whether everything appended found room. It may
// start after a text already in the buffer.
class TextBuilder {
 public:
  TextBuilder(char* out, int capacity, int start = 0) : out_(out), capacity_(capacity), length_(start) {
    if (capacity_ <= 0 || length_ >= capacity_) fits_ = false;
    if (capacity_ > 0) out_[length_ < capacity_ ? length_ : capacity_ - 1] = 0;
  }

  // Appends at most n bytes of text.
  TextBuilder& append(const char* text, int n = INT_MAX) {
    if (!fits_) return *this;
    int copied = copy_text(out_ + length_, capacity_ - length_, text, n);
    if (copied < whole_length(text, n)) fits_ = false;
    length_ += copied;
    return *this;
  }

  // Appends one byte as it is.
  TextBuilder& append_byte(char b) {
    if (!fits_ || length_ + 1 >= capacity_) {
      fits_ = false;
      return *this;
    }
    out_[length_++] = b;
    out_[length_] = 0;
    return *this;
  }

  bool fits() const { return fits_; }
  int length() const { return length_; }
  const char* text() const { return out_; }

 private:
  char* out_;
  int capacity_;
  int length_;
  bool fits_ = true;
};

}  // namespace sjis
