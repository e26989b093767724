// Pen changes against the model terminal: from every pen to every other, on
// several terminfo entries, the terminal ends with the pen asked for (also
// where an entry's exit sequences reset everything); and what is joined into
// one SGR sequence and what is not.
#include "terminal/pen_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_model.h"

namespace {

using platform::Pen;
using platform::PenChanges;
using platform::TermCaps;
using test_terminal::TerminalModel;

// Three colours, each with every attribute that the terminal has.
std::vector<Pen> every_pen(const TermCaps& caps) {
  std::vector<Pen> pens;
  bool bright = caps.colors >= 16;
  for (int fg : {bright ? 9 : 1, bright ? 15 : 7, bright ? 14 : 6}) {
    for (int bits = 0; bits < 8; ++bits) {
      if ((bits & 4) && caps.blink.empty()) continue;
      pens.push_back(Pen{true, fg, bool(bits & 1), bool(bits & 2), bool(bits & 4)});
    }
  }
  return pens;
}

// Writes a glyph with `to` after one with `from` and checks the second.
TEST(PenChanges, EveryChangeEndsWithThePenAskedFor) {
  // xterm-color and ansi end standout and underline with "\e[m", a reset.
  for (const char* term : {"xterm-256color", "xterm-color", "ansi", "tmux-256color", "screen", "linux"}) {
    SCOPED_TRACE(term);
    TermCaps caps;
    ASSERT_TRUE(platform::load_term_caps(term, -1, &caps));
    PenChanges pens(caps);
    std::vector<Pen> all = every_pen(caps);
    TerminalModel m(80, 25, false);
    for (const Pen& from : all) {
      for (const Pen& to : all) {
        std::string out;
        Pen now = pens.reset(out);
        now = pens.change(now, from, out);
        out += "A";
        Pen end = pens.change(now, to, out);
        out += "B";
        m.feed("\x1b[H" + out);
        const auto& cell = m.cell(1, 0);
        SCOPED_TRACE(testing::PrintToString(out));
        ASSERT_EQ(end, to);
        ASSERT_EQ(cell.fg, to.fg);
        ASSERT_EQ(cell.rev, to.rev);
        ASSERT_EQ(cell.ul, to.ul);
        ASSERT_EQ(cell.blink, to.blink);
        ASSERT_EQ(cell.bg, 0);
      }
      // A blank after it: neither reverse nor underline, still on black.
      std::string out;
      Pen now = pens.change(pens.reset(out), from, out);
      Pen end = pens.change_to_blank(now, out);
      m.feed("\x1b[H" + out + " ");
      ASSERT_FALSE(end.rev || end.ul);
      ASSERT_FALSE(m.cell(0, 0).rev || m.cell(0, 0).ul) << testing::PrintToString(out);
      ASSERT_EQ(m.cell(0, 0).bg, 0);
    }
    EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  }
}

// Only neighbours that are each ESC [ digits and semicolons m are joined:
// not a reset with a character set in it, an empty parameter list, or a
// string with padding.
TEST(PenChanges, OnlyPlainSgrSequencesAreJoined) {
  TermCaps caps;
  ASSERT_TRUE(platform::load_term_caps("xterm-256color", -1, &caps));  // the entry tputs pads after: none
  caps = TermCaps{};
  caps.colors = 8;
  caps.setaf = "\x1b[3%p1%dm";
  caps.setab = "\x1b[4%p1%dm";
  caps.smul = "\x1b[4m";
  caps.blink = "\x1b[5m";
  caps.rmul = "\x1b[24m";
  caps.smso = caps.rev = "\x1b[7m";
  caps.rmso = "\x1b[27m";
  struct Case {
    const char* sgr0;
    const char* rev;
    Pen from, to;
    std::string change;
  } cases[] = {
      {"\x1b(B\x1b[m", "\x1b[7m", {true, 7, true, true, false}, {true, 1, false, false, false}, "\x1b[27;24;31m"},
      {"\x1b(B\x1b[m", "\x1b[7m", {true, 7, false, false, true}, {true, 1, true, true, false},
       "\x1b(B\x1b[m\x1b[40;7;4;31m"},
      {"\x1b[m", "\x1b[7m", {true, 7, false, false, true}, {true, 1, false, true, false}, "\x1b[m\x1b[40;4;31m"},
      {"\x1b[0;10m", "\x1b[7m", {true, 7, false, false, true}, {true, 1, false, false, false}, "\x1b[0;10;40;31m"},
      {"\x1b[m", "\x1b[7m$<2>", {true, 7, false, false, true}, {true, 1, true, true, false},
       "\x1b[m\x1b[40m\x1b[7m\x1b[4;31m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.change));
    caps.sgr0 = c.sgr0;
    caps.rev = caps.smso = c.rev;
    PenChanges pens(caps);
    std::string out;
    EXPECT_EQ(pens.change(c.from, c.to, out), c.to);
    EXPECT_EQ(out, c.change);
  }
}

}  // namespace
