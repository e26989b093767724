// Cursor moves against the model terminal: every move of several terminfo
// entries lands where it should, and each is the shortest of what the
// terminal offers (one-step strings repeated, parameter strings, carriage
// return, column address, the direct move).
#include "terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_model.h"

namespace {

using platform::CursorMoves;
using platform::TermCaps;
using test_terminal::TerminalModel;

TermCaps caps_of(const char* term) {
  TermCaps caps;
  EXPECT_TRUE(platform::load_term_caps(term, -1, &caps)) << term;
  return caps;
}

// The model with its cursor at (row, col).
void place(TerminalModel& m, int row, int col) {
  m.feed("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
}

TEST(CursorMoves, EveryMoveLandsWhereItShould) {
  const int rows[] = {0, 1, 2, 4, 5, 12, 23, 24};
  const int cols[] = {0, 1, 2, 3, 4, 5, 9, 40, 74, 78, 79};
  for (const char* term : {"xterm-256color", "tmux-256color", "linux", "ansi"}) {
    SCOPED_TRACE(term);
    TermCaps caps = caps_of(term);
    CursorMoves moves(caps);
    TerminalModel m(80, 25, false);
    for (int r0 : rows) {
      for (int c0 : cols) {
        for (int r1 : rows) {
          for (int c1 : cols) {
            std::string relative;
            ASSERT_TRUE(moves.vertical(r0, r1, relative));
            ASSERT_TRUE(moves.horizontal(c0, c1, relative));
            for (const std::string& move : {relative, moves.to(r1, c1)}) {
              place(m, r0, c0);
              m.feed(move);
              ASSERT_EQ(m.cursor_row(), r1) << testing::PrintToString(move) << " from " << r0 << "," << c0;
              ASSERT_EQ(m.cursor_col(), c1) << testing::PrintToString(move) << " from " << r0 << "," << c0;
            }
          }
        }
      }
    }
    EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  }
}

TEST(CursorMoves, EachMoveIsTheShortestTheTerminalOffers) {
  struct Case {
    int from_row, from_col, to_row, to_col;
    std::string move;
  } cases[] = {
      {5, 10, 5, 8, "\b\b"},            // two backspaces beat "\e[2D"
      {5, 10, 5, 5, "\x1b[5D"},         // five do not
      {5, 10, 5, 11, "\x1b[C"},         // one step right
      {5, 10, 5, 30, "\x1b[20C"},
      {5, 10, 8, 10, "\n\n\n"},         // line feeds beat "\e[3B"
      {5, 10, 10, 10, "\x1b[5B"},
      {5, 10, 4, 10, "\x1b[A"},
      {5, 10, 3, 10, "\x1b[2A"},        // "\e[A" twice is longer
      {5, 40, 5, 0, "\r"},              // a carriage return to the first column
      {5, 40, 5, 1, "\r\x1b[C"},        // and one step on
      {5, 70, 5, 3, "\x1b[4G"},         // the column address beats "\e[67D" and "\r\e[3C"
      {5, 10, 7, 8, "\n\n\b\b"},        // down and left together
  };
  TermCaps caps = caps_of("xterm-256color");
  CursorMoves moves(caps);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.move));
    std::string move;
    ASSERT_TRUE(moves.vertical(c.from_row, c.to_row, move));
    ASSERT_TRUE(moves.horizontal(c.from_col, c.to_col, move));
    EXPECT_EQ(move, c.move);
  }
  EXPECT_EQ(moves.to(11, 57), "\x1b[12;58H");
}

// A terminal that lacks a kind of move says so, and the one-step string
// alone serves any distance where there is no parameter string.
TEST(CursorMoves, WhatTheTerminalLacks) {
  TermCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.cuf1 = "\x1b[C";
  CursorMoves moves(caps);
  std::string move;
  EXPECT_FALSE(moves.vertical(3, 5, move));
  EXPECT_FALSE(moves.horizontal(9, 2, move));
  EXPECT_EQ(move, "");
  EXPECT_TRUE(moves.vertical(3, 3, move));
  EXPECT_TRUE(moves.horizontal(2, 5, move));
  EXPECT_EQ(move, "\x1b[C\x1b[C\x1b[C");
  EXPECT_EQ(moves.to(0, 0), "\x1b[1;1H");
}

}  // namespace
