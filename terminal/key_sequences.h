// What the escape sequences of terminal keys mean: the terminfo key
// capabilities that stand for PC-98 keys, and the built-in forms that the
// common terminals send (xterm, vt220, rxvt, the Linux console, tmux), for
// keys that the terminfo entry does not describe. No I/O here.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "terminal/key_event.h"

namespace platform {

// The PC-98 keys of a terminfo entry: `lookup` gives a string capability
// by its name (kf1, knp, kcuu1, ...) or null. Sequences that do not begin
// with ESC are left out (Backspace and the control keys are single bytes
// that the reader knows anyway).
std::vector<KeySequence> terminfo_key_sequences(const std::function<const char*(const char*)>& lookup);

// Decodes a complete escape sequence of the built-in forms: `introducer` is
// '[' (CSI), 'O' (SS3) or 'L' (the Linux console's ESC [ [ x), `params` the
// parameter bytes, `final` the last byte. Returns false for a sequence that
// means no PC-98 key (it is then swallowed).
bool decode_escape_sequence(char introducer, std::string_view params, char final, KeyEvent* out);

}  // namespace platform
