// Small Shift-JIS text helpers of the installer: comparisons that ignore the
// case of ASCII letters (never inside a double-byte character), and a
// bounded text builder for the lines it composes.
#pragma once

#include <cstddef>

namespace installer {

bool equal_ignoring_case(const char* a, const char* b);
bool starts_with_ignoring_case(const char* text, const char* prefix);

// Appends to a caller's buffer of `size` bytes; what does not fit is left
// out (never half a double-byte character) and marks the text as cut.
struct TextBuilder {
  char* out;
  size_t size;
  size_t length = 0;
  bool cut = false;

  TextBuilder(char* buffer, size_t buffer_size);
  TextBuilder& add(const char* text);
  TextBuilder& add(const char* text, size_t n);
  // Appends "\" unless the text so far ends in one.
  TextBuilder& add_separator();
};

}  // namespace installer
