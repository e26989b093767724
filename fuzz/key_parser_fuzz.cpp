// Fuzzing the terminal key parser: any bytes, cut into reads anywhere, with
// any time passing between them, give well-formed events and nothing else;
// the parser never keeps more than a bounded sequence.
//
// Input layout: a control byte, then up to 63 bytes of terminal input; its
// top bit lets time pass after them (bit 6: past the ESC timeout), again
// and again to the end.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "terminal/key_parser.h"
#include "terminal/key_sequences.h"

namespace {

using platform::KeyEvent;

// An xterm-like terminfo entry, and a vt52-style key outside the grammar.
const std::vector<platform::KeySequence>& keys() {
  static const std::vector<platform::KeySequence> k = platform::terminfo_key_sequences([](const char* name) {
    static const std::map<std::string, std::string> entry = {
        {"kf1", "\x1bOP"},    {"kf10", "\x1b[21~"}, {"kf13", "\x1b[1;2P"}, {"knp", "\x1b[6~"},
        {"khome", "\x1bOH"},  {"kend", "\x1bOF"},   {"kcuu1", "\x1b" "A"},  {"kLFT", "\x1b[1;2D"},
    };
    auto it = entry.find(name);
    return it == entry.end() ? nullptr : it->second.c_str();
  });
  return k;
}

bool well_formed(const KeyEvent& e) {
  switch (e.kind) {
    case KeyEvent::Kind::Key: {
      int k = static_cast<int>(e.key);
      return (k >= 0 && k < 10) || (k >= 20 && k <= 30);
    }
    case KeyEvent::Kind::Byte: return e.byte >= 0x01 && e.byte < 0x7F;
    case KeyEvent::Kind::Text: return e.cp >= 0xA0 && e.cp <= 0x10FFFF && !(e.cp >= 0xD800 && e.cp < 0xE000);
    case KeyEvent::Kind::CursorReport: return e.row > 0 && e.col > 0;
    case KeyEvent::Kind::KeyMap: return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyParser parser(keys());
  std::vector<KeyEvent> out;
  size_t fed = 0;
  for (size_t i = 0; i < size;) {
    uint8_t control = data[i++];
    size_t n = control & 0x3F;
    if (n > size - i) n = size - i;
    parser.feed(data + i, n, out);
    i += n;
    fed += n;
    if (control & 0x80) parser.elapse(control & 0x40 ? platform::KeyParser::kEscapeTimeoutMs : 7, out);
    if (parser.ms_until_flush() > platform::KeyParser::kEscapeTimeoutMs) std::abort();
  }
  parser.elapse(platform::KeyParser::kEscapeTimeoutMs, out);
  if (parser.ms_until_flush() != -1) std::abort();  // nothing is left pending
  if (out.size() > fed) std::abort();                // no byte gives two events
  for (const auto& e : out) {
    if (!well_formed(e)) std::abort();
  }
  return 0;
}
