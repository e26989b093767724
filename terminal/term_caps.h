// The terminal's capabilities, read from its terminfo entry: the output
// strings that the presenter and the terminal front end send, and the key
// sequences that the key parser knows. Only this file sees the terminfo
// layer of ncursesw (setupterm, tigetstr, tiparm, tputs); the curses window
// layer is not used (presenter.h says why).
#pragma once

#include <string>
#include <vector>

#include "terminal/key_event.h"

namespace platform {

struct TermCaps {
  std::string name;
  std::string cup, hpa, cr, cuf, cuf1, cuu, cuu1, cud, cud1, cub, cub1, sgr0, setaf, setab, rev, smul, blink, smso, rmso, rmul;
  std::string civis, cnorm, clear, smcup, rmcup, smkx, rmkx, bel, tsl, fsl;
  int colors = 0;          // 0 or less: no colour
  bool status_line = false;  // hs: tsl/fsl set a title
  bool bce = false;          // clearing paints with the current background (said, not relied on)
  std::vector<KeySequence> keys;
};

// Reads the entry of `term` (setupterm on fd, which is used for nothing but
// the entry's defaults); false when there is no such entry.
bool load_term_caps(const char* term, int fd, TermCaps* caps);

// A capability with its parameters filled in (tiparm); "" for an empty one.
std::string cap_with(const std::string& cap, int p1);
std::string cap_with(const std::string& cap, int p1, int p2);

// Appends a capability as tputs sends it.
void append_cap(std::string& out, const std::string& cap);

}  // namespace platform
