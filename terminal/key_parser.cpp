// The key parser's state machine: one state per kind of sequence being read.
#include "terminal/key_parser.h"

#include <utility>

#include "cp932/cp932.h"
#include "terminal/key_sequences.h"

namespace platform {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter(uint8_t b) { return b >= 0x20 && b <= 0x3F; }

// Length of a UTF-8 sequence from its first byte; 0 when it cannot begin one.
int utf8_length(uint8_t b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

KeyParser::KeyParser(std::vector<KeySequence> terminal_keys) : keys_(std::move(terminal_keys)) {}

void KeyParser::feed(const uint8_t* bytes, size_t n, std::vector<KeyEvent>& out) {
  if (n > 0) idle_ms_ = 0;
  for (size_t i = 0; i < n; ++i) take(bytes[i], out);
}

void KeyParser::elapse(int ms, std::vector<KeyEvent>& out) {
  if (state_ == State::Ground || ms <= 0) return;
  idle_ms_ += ms;
  if (idle_ms_ >= kEscapeTimeoutMs) give_up(out);
}

int KeyParser::ms_until_flush() const {
  if (state_ == State::Ground) return -1;
  return idle_ms_ >= kEscapeTimeoutMs ? 0 : kEscapeTimeoutMs - idle_ms_;
}

void KeyParser::take(uint8_t b, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::Ground: take_ground(b, out); break;
    case State::Escape: take_escape(b, out); break;
    case State::Csi:
    case State::Ss3:
    case State::LinuxF: take_sequence(b, out); break;
    case State::String:
    case State::StringEscape: take_string(b, out); break;
    case State::Utf8: take_utf8(b, out); break;
  }
}

// Starts reading a sequence or character with its first byte.
void KeyParser::restart(State s, uint8_t first) {
  state_ = s;
  pending_.assign(1, static_cast<char>(first));
  overflow_ = false;
}

void KeyParser::take_ground(uint8_t b, std::vector<KeyEvent>& out) {
  if (b == kEsc) {
    restart(State::Escape, b);
  } else if (b >= 0x80) {
    utf8_missing_ = utf8_length(b) - 1;
    if (utf8_missing_ < 0) out.push_back(KeyEvent::of_text(0xFFFD));
    else restart(State::Utf8, b);
  } else if (b == 0x7F) {
    out.push_back(KeyEvent::of_byte(0x08));
  } else if (b != 0) {
    out.push_back(KeyEvent::of_byte(b));
  }
}

void KeyParser::take_escape(uint8_t b, std::vector<KeyEvent>& out) {
  if (b == '[' || b == 'O') {
    state_ = b == '[' ? State::Csi : State::Ss3;
    pending_ += static_cast<char>(b);
  } else if (b == ']' || b == 'P') {
    state_ = State::String;
    pending_ += static_cast<char>(b);
  } else if (b == kEsc) {
    out.push_back(KeyEvent::of_byte(kEsc));  // the first of two ESCs was typed alone
  } else {
    state_ = State::Ground;
    const KeySequence* k = b < 0x80 ? terminal_key(pending_ + static_cast<char>(b)) : nullptr;
    if (k) out.push_back(k->event);
    else take_ground(b, out);  // Alt+key: just the key
  }
}

// The body of CSI, SS3 and ESC [ [ x sequences, up to their final byte.
// rxvt ends some of its keys with '$', which the grammar would take for an
// intermediate byte.
void KeyParser::take_sequence(uint8_t b, std::vector<KeyEvent>& out) {
  if (state_ == State::Csi && pending_ == "\x1b[" && b == '[') {
    state_ = State::LinuxF;
    pending_ += static_cast<char>(b);
  } else if (state_ != State::LinuxF && is_parameter(b) && !(state_ == State::Csi && b == '$')) {
    if (pending_.size() < kMaxSequence) pending_ += static_cast<char>(b);
    else overflow_ = true;
  } else if (is_final(b) || (state_ == State::Csi && b == '$')) {
    char introducer = state_ == State::Csi ? '[' : state_ == State::Ss3 ? 'O' : 'L';
    finish(introducer, b, out);
  } else {
    state_ = State::Ground;  // broken off: swallow what came, read the byte afresh
    take(b, out);
  }
}

void KeyParser::finish(char introducer, uint8_t final, std::vector<KeyEvent>& out) {
  state_ = State::Ground;
  if (overflow_) return;
  pending_ += static_cast<char>(final);
  if (const KeySequence* k = terminal_key(pending_)) {
    out.push_back(k->event);
    return;
  }
  size_t start = introducer == 'L' ? 3 : 2;
  std::string_view params(pending_.data() + start, pending_.size() - start - 1);
  KeyEvent e;
  if (decode_escape_sequence(introducer, params, static_cast<char>(final), &e)) out.push_back(e);
}

// OSC and DCS strings (a terminal's answers) end with BEL or ESC \ (CAN and
// SUB cancel them); their content is never a key. pending_ keeps the
// introducer and one byte of content, so that a lone ESC ] or ESC P can be
// told from a string when time runs out.
void KeyParser::take_string(uint8_t b, std::vector<KeyEvent>& out) {
  if (pending_.size() < 3) pending_ += static_cast<char>(b);
  if (state_ == State::StringEscape) {
    if (b == '\\') {
      state_ = State::Ground;
    } else {
      restart(State::Escape, kEsc);
      take(b, out);
    }
  } else if (b == kEsc) {
    state_ = State::StringEscape;
  } else if (b == 0x07 || b == 0x18 || b == 0x1A) {
    state_ = State::Ground;
  }
}

void KeyParser::take_utf8(uint8_t b, std::vector<KeyEvent>& out) {
  if ((b & 0xC0) != 0x80) {
    state_ = State::Ground;
    out.push_back(KeyEvent::of_text(0xFFFD));
    take(b, out);
    return;
  }
  pending_ += static_cast<char>(b);
  if (--utf8_missing_ > 0) return;
  state_ = State::Ground;
  char32_t cp;
  decode_utf8(pending_.data(), pending_.size(), &cp);
  if (cp >= 0xA0) out.push_back(KeyEvent::of_text(cp));
}

// Nothing more came: ESC alone, ESC and one of [ O ] P alone (Alt+key), a
// broken character; any other incomplete sequence is dropped.
void KeyParser::give_up(std::vector<KeyEvent>& out) {
  State s = state_;
  state_ = State::Ground;
  if (s == State::Escape) out.push_back(KeyEvent::of_byte(kEsc));
  bool introducer_only = s == State::Csi || s == State::Ss3 || s == State::String;
  if (introducer_only && pending_.size() == 2) {
    out.push_back(KeyEvent::of_byte(static_cast<uint8_t>(pending_[1])));
  }
  if (s == State::Utf8) out.push_back(KeyEvent::of_text(0xFFFD));
}

const KeySequence* KeyParser::terminal_key(const std::string& bytes) const {
  for (const auto& k : keys_) {
    if (k.bytes == bytes) return &k;
  }
  return nullptr;
}

}  // namespace platform
