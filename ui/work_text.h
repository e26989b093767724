// The working copy that a one-line editor changes while the user types: up
// to 512 bytes of Shift-JIS text, a cursor, and the editing steps that move
// and delete over a double-byte character as one unit.
//
// Every byte after the text is 0, so the length is always the position of
// the first NUL.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr int kMaxFieldLength = 512;

struct WorkText {
  char text[kMaxFieldLength + 2];  // room for a blank after the last byte
  int p;                           // cursor: a byte index into text
  int maxlen;                      // the most bytes the text may hold

  void start(const char* from, int maxlen);
  int length() const;
  // Whether a double-byte character starts at p.
  bool pair_at_cursor() const;
  // Where the character before byte index i starts.
  int char_start_before(int i) const;

  // A typed byte in insert or overwrite mode; false when it was refused
  // and wants a beep.
  bool type_byte(uint8_t b, bool insert);
  // Whether a double-byte character typed now would find room for both of
  // its bytes.
  bool room_for_pair(bool insert) const;

  void step_left();
  void step_right();
  void clear();
  // DEL: the character at the cursor, or before it at the end; false on an
  // empty text (beep).
  bool delete_char();
};

}  // namespace ui
