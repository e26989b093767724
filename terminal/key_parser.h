// The terminal key parser: bytes from the terminal and the time that passes
// go in, key events come out. It reads nothing itself, so its timing is
// deterministic under test.
//
// - Escape sequences are read whole by their grammar (CSI, SS3, the Linux
//   console's ESC [ [ x, and string sequences such as OSC answers) and then
//   looked up: first the terminal's own terminfo sequences, then the built-in
//   forms. A sequence that means no key is swallowed whole; it never comes
//   out as ESC and letters, which would look like PC-98 function keys.
// - ESC followed at once by another byte (Alt+key) gives just that byte; ESC
//   on its own is given once no byte has followed for kEscapeTimeoutMs.
// - Backspace (0x7F or 0x08) gives 0x08; other control bytes come as they
//   are (raw mode: Ctrl+C is 0x03); NUL is dropped (it would read as "no key").
// - UTF-8 text gives characters; a malformed sequence gives U+FFFD, and C1
//   controls are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key_event.h"

namespace platform {

class KeyParser {
 public:
  static constexpr int kEscapeTimeoutMs = 50;
  // Longest sequence kept; longer ones are read to their end and swallowed.
  static constexpr size_t kMaxSequence = 32;

  explicit KeyParser(std::vector<KeySequence> terminal_keys = {});

  // Bytes that just arrived; the idle time starts again.
  void feed(const uint8_t* bytes, size_t n, std::vector<KeyEvent>& out);
  // ms more have passed without input: a sequence left incomplete for
  // kEscapeTimeoutMs is given up (a lone ESC is delivered).
  void elapse(int ms, std::vector<KeyEvent>& out);
  // How long until elapse() would give up what is pending; -1 when nothing is.
  int ms_until_flush() const;

 private:
  enum class State : uint8_t { Ground, Escape, Csi, Ss3, LinuxF, String, StringEscape, Utf8 };

  void take(uint8_t b, std::vector<KeyEvent>& out);
  void take_ground(uint8_t b, std::vector<KeyEvent>& out);
  void take_escape(uint8_t b, std::vector<KeyEvent>& out);
  void take_sequence(uint8_t b, std::vector<KeyEvent>& out);
  void take_string(uint8_t b, std::vector<KeyEvent>& out);
  void take_utf8(uint8_t b, std::vector<KeyEvent>& out);
  void finish(char introducer, uint8_t final, std::vector<KeyEvent>& out);
  void give_up(std::vector<KeyEvent>& out);
  void restart(State s, uint8_t first);
  const KeySequence* terminal_key(const std::string& bytes) const;

  std::vector<KeySequence> keys_;
  State state_ = State::Ground;
  std::string pending_;  // the sequence or character being read
  bool overflow_ = false;
  int utf8_missing_ = 0;
  int idle_ms_ = 0;
};

}  // namespace platform
