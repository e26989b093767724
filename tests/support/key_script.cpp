// The names of the key script.
#include "tests/support/key_script.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"

namespace test {

namespace {

using platform::PcKey;
namespace headless = platform::headless;

// The name is written without its angle brackets; shift is the SHIFT state passed along with the
// key, which is all that sets "SL" apart from "L".
struct NamedKey {
  const char* name;
  PcKey key;
  bool shift;
};

constexpr NamedKey kKeys[] = {
    {"L", PcKey::Left, false},  {"R", PcKey::Right, false}, {"U", PcKey::Up, false},     {"DN", PcKey::Down, false},
    {"SL", PcKey::Left, true},  {"SR", PcKey::Right, true}, {"DEL", PcKey::Del, false},  {"INS", PcKey::Ins, false},
    {"CLR", PcKey::Clr, false}, {"HOME", PcKey::Home, false}, {"F1", PcKey::F1, false},  {"F2", PcKey::F2, false},
    {"F3", PcKey::F3, false},   {"F4", PcKey::F4, false},   {"F5", PcKey::F5, false},    {"F6", PcKey::F6, false},
    {"F7", PcKey::F7, false},   {"F8", PcKey::F8, false},   {"F9", PcKey::F9, false},    {"F10", PcKey::F10, false},
};

void press_named(const std::string& name) {
  if (name == "RET") return headless::press_return();
  if (name == "ESC") return headless::press_escape();
  if (name == "TAB") return headless::press_tab();
  // The table must be searched before the hex form: "F1" to "F9" are also two hex digits, and here
  // they press function keys instead of typing bytes F1h to F9h.
  for (const auto& k : kKeys) {
    if (name == k.name) return headless::press(k.key, k.shift);
  }
  // Three characters starting with S mean a byte with SHIFT: for "S1C" the S is skipped and "1C"
  // gives 1Ch. "DEL" and the other table names have already returned by now.
  bool shift = name.size() == 3 && name[0] == 'S';
  if (name.size() == 2 || shift) {
    uint8_t byte = static_cast<uint8_t>(std::strtol(name.c_str() + (shift ? 1 : 0), nullptr, 16));
    return platform::type_bytes(&byte, 1, shift);
  }
  ADD_FAILURE() << "unknown key <" << name << ">";
}

}  // namespace

// "ab<L>c" types "ab", presses Left, then types "c". A '<' with no '>' after it is typed as
// ordinary text.
void keys(const std::string& script) {
  for (size_t i = 0; i < script.size();) {
    size_t close = script[i] == '<' ? script.find('>', i) : std::string::npos;
    if (close != std::string::npos) {
      press_named(script.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      // The search starts one past i, so an unclosed '<' at i is not found again and each pass
      // takes at least one character.
      size_t next = script.find('<', i + 1);
      if (next == std::string::npos) next = script.size();
      headless::type(script.substr(i, next - i));
      i = next;
    }
  }
}

}  // namespace test
