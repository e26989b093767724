// What the terminal key reader hands to the keyboard: a PC-98 special key
// (with the shift state it was pressed with), a single byte (a control code
// or ASCII), a character typed as text, a cursor-position report that the
// terminal sent in answer to a query (not a key), or F12, which asks the
// terminal layer for its key map and never reaches a program.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/dos_keyboard.h"

namespace platform {

struct KeyEvent {
  enum class Kind : uint8_t { Key, Byte, Text, CursorReport, KeyMap };

  Kind kind = Kind::Byte;
  PcKey key = PcKey::F1;  // Key
  bool shift = false;     // Key
  uint8_t byte = 0;       // Byte: 0x01-0x7F
  char32_t cp = 0;        // Text: U+00A0 and above; U+FFFD for malformed input
  int row = 0;            // CursorReport, 1-based
  int col = 0;

  static constexpr KeyEvent of_key(PcKey k, bool shifted = false) {
    KeyEvent e;
    e.kind = Kind::Key;
    e.key = k;
    e.shift = shifted;
    return e;
  }
  static constexpr KeyEvent of_byte(uint8_t b) {
    KeyEvent e;
    e.byte = b;
    return e;
  }
  static constexpr KeyEvent of_text(char32_t c) {
    KeyEvent e;
    e.kind = Kind::Text;
    e.cp = c;
    return e;
  }
  static constexpr KeyEvent of_key_map() {
    KeyEvent e;
    e.kind = Kind::KeyMap;
    return e;
  }
  static constexpr KeyEvent of_report(int r, int c) {
    KeyEvent e;
    e.kind = Kind::CursorReport;
    e.row = r;
    e.col = c;
    return e;
  }

  bool operator==(const KeyEvent&) const = default;
};

// A byte sequence that a terminal sends for one key, and what it means.
struct KeySequence {
  std::string bytes;
  KeyEvent event;
};

// A readable form of an event, for test messages: "F1", "S-Left", "0x0d",
// "U+6F22", "CPR 3;2", "KeyMap".
std::string describe(const KeyEvent& e);

}  // namespace platform
