// Splitting an item line at 0x01.
#include "converter/item_line.h"

#include <cstdint>

#include "sjis/text.h"

namespace converter {

namespace {

// Cuts a line into fields that point into the line itself, so they live only as long as its
// buffer.
bool skipped_between_fields(char c) { return c == kFieldSeparator || c == ' ' || c == '\t'; }

}  // namespace

int split_item_line(char* line, char** fields, int max) {
  int count = 0;
  char* p = line;
  while (count < max) {
    while (skipped_between_fields(*p)) ++p;
    // Separators or blanks at the end add no empty field.
    if (!*p) break;
    fields[count++] = p;
    while (*p && *p != kFieldSeparator) p += sjis::is_lead_byte(static_cast<uint8_t>(*p)) && p[1] ? 2 : 1;
    if (*p) *p++ = 0;
  }
  return count;
}

}  // namespace converter
