// Editing steps of the one-line editors. Character boundaries are found by
// walking the text from its start, so that the second byte of a kanji is
// never taken for the first byte of the next one.
#include "ui/work_text.h"

#include <cstring>

#include "sjis/text.h"

namespace ui {

void WorkText::start(const char* from, int limit) {
  std::memset(text, 0, sizeof text);
  maxlen = limit;
  size_t n = std::strlen(from);
  std::memcpy(text, from, n < kMaxFieldLength ? n : kMaxFieldLength);
  p = 0;
}

int WorkText::length() const { return static_cast<int>(std::strlen(text)); }

bool WorkText::pair_at_cursor() const { return sjis::pair_at(text, p); }

int WorkText::char_start_before(int i) const { return sjis::pair_start_before(text, i); }

bool WorkText::room_for_pair(bool insert) const { return insert ? length() + 2 <= maxlen : p + 2 <= maxlen; }

bool WorkText::type_byte(uint8_t b, bool insert) {
  int n = length();
  if (insert) {
    if (n >= maxlen) return false;
    std::memmove(text + p + 1, text + p, n - p);
    text[p++] = static_cast<char>(b);
    return true;
  }
  // Overwrite: a byte typed at the end of the room is dropped without a beep.
  if (p >= maxlen) return true;
  if (pair_at_cursor()) text[p + 1] = ' ';  // the trail of the overwritten pair
  text[p++] = static_cast<char>(b);
  return true;
}

void WorkText::step_left() {
  if (p > 0) p = char_start_before(p);
}

void WorkText::step_right() {
  int n = length();
  if (p < n) p += pair_at_cursor() ? 2 : 1;
}

void WorkText::clear() {
  std::memset(text, 0, sizeof text);
  p = 0;
}

bool WorkText::delete_char() {
  int n = length();
  int from = p;
  int to = p;
  if (p < n) {
    to = p + (pair_at_cursor() ? 2 : 1);
  } else {
    if (p == 0) return false;
    from = char_start_before(p);
    p = from;
  }
  std::memmove(text + from, text + to, n - to);
  std::memset(text + n - (to - from), 0, to - from);
  return true;
}

}  // namespace ui
