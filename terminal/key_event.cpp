// Readable names of key events, for test and fuzz messages.
#include "terminal/key_event.h"

#include <cstdio>

namespace platform {

namespace {

// Indexed by the numeric value of PcKey: 0 to 9 are F1 to F10, 10 to 19 have no name here, and 20
// to 30 run from RollUp to Home. The order must follow the enum.
constexpr const char* kKeyNames[] = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "?", "?", "?", "?", "?", "?", "?", "?", "?", "?",
    "RollUp", "RollDown", "Ins", "Del", "Up", "Left", "Right", "Down", "Clr", "Help", "Home",
};

}  // namespace

std::string describe(const KeyEvent& e) {
  char buf[32];
  switch (e.kind) {
    case KeyEvent::Kind::Key:
      // The modulus matches the 31 names and must change with the table.
      std::snprintf(buf, sizeof buf, "%s%s", e.shift ? "S-" : "", kKeyNames[static_cast<int>(e.key) % 31]);
      break;
    case KeyEvent::Kind::Byte:
      std::snprintf(buf, sizeof buf, "0x%02x", e.byte);
      break;
    case KeyEvent::Kind::Text:
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(e.cp));
      break;
    case KeyEvent::Kind::CursorReport:
      std::snprintf(buf, sizeof buf, "CPR %d;%d", e.row, e.col);
      break;
    case KeyEvent::Kind::KeyMap:
      std::snprintf(buf, sizeof buf, "KeyMap");
      break;
  }
  // buf starts uninitialised, so a new kind needs a case that fills it.
  return buf;
}

}  // namespace platform
