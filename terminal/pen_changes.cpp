// Pen changes: the two ways from one pen to another, each built as a
// sequence of capabilities with the plain SGR ones joined, and the shorter
// of the two taken.
#include "terminal/pen_changes.h"

namespace platform {

namespace {

// ESC [, digits and semicolons beginning and ending with a digit, m: an SGR
// sequence that another can be joined to.
bool plain_sgr(const std::string& s) {
  if (s.size() < 4 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (size_t i = 2; i + 1 < s.size(); ++i) {
    bool digit = s[i] >= '0' && s[i] <= '9';
    bool edge = i == 2 || i + 2 == s.size();
    if (!digit && (edge || s[i] != ';')) return false;
  }
  return true;
}

// An exit capability that turns its one attribute off and nothing else: a
// plain SGR without the parameter 0. Some entries give "\e[m", a reset of
// everything, as the end of standout and underline.
bool turns_off_alone(const std::string& s) {
  if (!plain_sgr(s)) return false;
  for (size_t i = 2; i + 1 < s.size();) {
    size_t end = s.find_first_of(";m", i);
    if (s.find_first_not_of('0', i) >= end) return false;
    i = end + 1;
  }
  return true;
}

}  // namespace

// Capabilities sent one after another, a plain SGR joined to the plain SGR
// before it: "\e[27m" then "\e[97m" make "\e[27;97m".
class PenChanges::Sequence {
 public:
  void add(const std::string& cap) {
    if (cap.empty()) return;
    bool plain = plain_sgr(cap);
    if (plain && joinable_) {
      bytes_.back() = ';';
      bytes_.append(cap, 2, std::string::npos);
    } else {
      append_cap(bytes_, cap);
    }
    joinable_ = plain;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool joinable_ = false;
};

PenChanges::PenChanges(const TermCaps& caps)
    : sgr0_(caps.sgr0),
      black_background_(cap_with(caps.setab, 0)),
      rev_(caps.rev),
      smul_(caps.smul),
      blink_(caps.blink),
      // exit standout ends reverse only where standout is reverse
      rmso_(caps.smso == caps.rev && turns_off_alone(caps.rmso) ? caps.rmso : ""),
      rmul_(turns_off_alone(caps.rmul) ? caps.rmul : ""),
      colours_drawn_(caps.colors >= 8 && !caps.setaf.empty()) {
  for (int fg = 0; fg < 16; ++fg) colours_[fg] = cap_with(caps.setaf, fg);
}

Pen PenChanges::change(const Pen& from, const Pen& to, std::string& out) const {
  return shortest(from, to, true, out);
}

Pen PenChanges::change_to_blank(const Pen& from, std::string& out) const {
  return shortest(from, Pen{true, from.fg, false, false, from.blink}, false, out);
}

// The shorter of turning `from` into `to` attribute by attribute and a
// reset (followed by turning on what `to` has, with `set_after_reset`).
Pen PenChanges::shortest(const Pen& from, const Pen& to, bool set_after_reset, std::string& out) const {
  Sequence by_reset;
  Pen after_reset = reset(by_reset);
  if (set_after_reset) turn_on(after_reset, to, by_reset);
  Sequence stepwise;
  if (from.known && turn_off(from, to, stepwise)) {
    turn_on(from, to, stepwise);
    if (stepwise.bytes().size() <= by_reset.bytes().size()) {
      out += stepwise.bytes();
      return to;
    }
  }
  out += by_reset.bytes();
  return set_after_reset ? to : after_reset;
}

Pen PenChanges::reset(std::string& out) const {
  Sequence seq;
  Pen pen = reset(seq);
  out += seq.bytes();
  return pen;
}

// All attributes off, black background: the sequence, and the pen it leaves.
Pen PenChanges::reset(Sequence& seq) const {
  seq.add(sgr0_);
  seq.add(black_background_);
  return Pen{true, colours_drawn_ ? -1 : 7, false, false, false};  // without colours, all is drawn white
}

// Adds what turns on, from the pen `from`, the attributes and the colour of
// `to` that it lacks.
void PenChanges::turn_on(const Pen& from, const Pen& to, Sequence& seq) const {
  if (to.rev && !from.rev) seq.add(rev_);
  if (to.ul && !from.ul) seq.add(smul_);
  if (to.blink && !from.blink) seq.add(blink_);
  if (to.fg != from.fg && to.fg >= 0) seq.add(colour(to.fg));
}

// Adds what turns off, one by one, the attributes of `from` that `to`
// lacks; false when the terminal cannot turn one of them off alone (blink
// never can; reverse only where standout is reverse; neither where the exit
// is a reset).
bool PenChanges::turn_off(const Pen& from, const Pen& to, Sequence& seq) const {
  if (from.rev && !to.rev) {
    if (rmso_.empty()) return false;
    seq.add(rmso_);
  }
  if (from.ul && !to.ul) {
    if (rmul_.empty()) return false;
    seq.add(rmul_);
  }
  return !(from.blink && !to.blink);
}

const std::string& PenChanges::colour(int fg) const {
  static const std::string none;
  return fg >= 0 && fg < 16 ? colours_[fg] : none;
}

}  // namespace platform
