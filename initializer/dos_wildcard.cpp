// 8.3 wild-card matching on the blank-filled fields of a short name.
#include "initializer/dos_wildcard.h"

#include <cstdint>
#include <cstring>

namespace initializer {

namespace {

constexpr int kNameField = 8;
constexpr int kExtField = 3;

// The name and extension of an 8.3 text as blank-filled fields of 8 + 3
// characters; a '*' becomes '?' up to the end of its field. Returns false
// when a part is longer than its field.
bool to_fields(const char* text, char fields[kNameField + kExtField]) {
  std::memset(fields, ' ', kNameField + kExtField);
  const char* dot = std::strrchr(text, '.');
  size_t name_len = dot ? static_cast<size_t>(dot - text) : std::strlen(text);
  const char* ext = dot ? dot + 1 : "";
  const struct {
    const char* from;
    size_t n;
    int at, width;
  } parts[] = {{text, name_len, 0, kNameField}, {ext, std::strlen(ext), kNameField, kExtField}};
  for (const auto& p : parts) {
    if (p.n > static_cast<size_t>(p.width)) return false;
    for (int i = 0; i < static_cast<int>(p.n); ++i) {
      if (p.from[i] == '*') {
        std::memset(fields + p.at + i, '?', p.width - i);
        break;
      }
      fields[p.at + i] = p.from[i];
    }
  }
  return true;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool dos_name_matches(const char* pattern, const char* name) {
  char p[kNameField + kExtField];
  char n[kNameField + kExtField];
  if (!to_fields(pattern, p) || !to_fields(name, n)) return false;
  for (int i = 0; i < kNameField + kExtField; ++i) {
    if (p[i] != '?' && upper(p[i]) != upper(n[i])) return false;
  }
  return true;
}

}  // namespace initializer
