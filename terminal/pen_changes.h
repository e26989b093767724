// The terminal's pen (colour, reverse, underline, blink) and the shortest
// sequence that its terminfo entry offers from one pen to another: either
// what goes off is turned off attribute by attribute (exit underline, exit
// standout where standout is reverse, each where it is not a reset of
// everything) and what is missing turned on, or everything is reset and
// what stays set again, whichever is shorter.
//
// Neighbouring capabilities that are each a plain SGR sequence (ESC [,
// digits and semicolons, m) go out as one: "\e[27m\e[24m\e[97m" becomes
// "\e[27;24;97m", which every ECMA-48 terminal reads as the three in turn.
// Nothing else is joined: a reset such as "\e(B\e[m" stays as it is.
#pragma once

#include <string>

#include "terminal/term_caps.h"

namespace platform {

struct Pen {
  bool known = false;
  int fg = -1;  // -1: the terminal's default
  bool rev = false, ul = false, blink = false;
  bool operator==(const Pen&) const = default;
};

class PenChanges {
 public:
  explicit PenChanges(const TermCaps& caps);

  // Appends what turns the pen `from` into `to`, and returns the pen the
  // terminal then has.
  Pen change(const Pen& from, const Pen& to, std::string& out) const;
  // The same for a blank without reverse or underline, which shows alike in
  // any colour, blinking or not: the colour and blink stay as they are, or
  // as a reset leaves them.
  Pen change_to_blank(const Pen& from, std::string& out) const;

  // Appends what turns every attribute off on a black background, and
  // returns the pen that leaves.
  Pen reset(std::string& out) const;

 private:
  class Sequence;
  Pen shortest(const Pen& from, const Pen& to, bool set_after_reset, std::string& out) const;
  Pen reset(Sequence& seq) const;
  void turn_on(const Pen& from, const Pen& to, Sequence& seq) const;
  bool turn_off(const Pen& from, const Pen& to, Sequence& seq) const;
  const std::string& colour(int fg) const;

  std::string sgr0_, black_background_, rev_, smul_, blink_, rmso_, rmul_;
  bool colours_drawn_ = false;
  std::string colours_[16];  // setaf of the colours the presenter uses
};

}  // namespace platform
