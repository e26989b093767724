// Cursor moves by the strings of the terminal's terminfo entry: to a place
// (cup), up or down (cuu, cud and their one-step forms), and along a row
// (cuf, cub and their one-step forms, a carriage return, hpa), each the
// shortest that the terminal offers. A one-step string repeated is taken
// where it is shorter than the parameter form: "\b\b" against "\e[2D",
// "\n\n" against "\e[2B" (the output is raw, so a line feed, which cud1
// often is, moves down alone and keeps the column).
//
// Each string is made once, when it is first needed, so that weighing moves
// against each other costs no terminfo call after the first frames.
#pragma once

#include <string>
#include <vector>

#include "terminal/term_caps.h"

namespace platform {

class CursorMoves {
 public:
  explicit CursorMoves(const TermCaps& caps);

  // The move to (row, col) from anywhere; "" when the terminal has none.
  std::string to(int row, int col) const;

  // Append the shortest move from one row to another in the same column,
  // or from one column to another in the same row; false (and nothing
  // appended) when the terminal has no such move.
  bool vertical(int from, int to, std::string& out) const;
  bool horizontal(int from, int to, std::string& out) const;

 private:
  // Strings made on first use, by index.
  struct Made {
    mutable std::vector<std::string> strings;
    mutable std::vector<bool> made;
    template <typename Make>
    const std::string& get(size_t i, Make make) const {
      if (i >= made.size()) {
        strings.resize(i + 1);
        made.resize(i + 1, false);
      }
      if (!made[i]) {
        strings[i] = make();
        made[i] = true;
      }
      return strings[i];
    }
  };
  // Moves of n steps in one direction: the one-step string repeated or the
  // parameter string, whichever is shorter.
  struct Direction {
    std::string one, many;
    Made by_distance;
    bool add(int n, std::string& out) const;
  };

  static constexpr int kRows = 25, kColumns = 80;
  std::string cup_, hpa_, cr_;
  Made places_;   // cup for each cell of the 80x25 page
  Made columns_;  // hpa for each column
  Direction up_, down_, left_, right_;
};

}  // namespace platform
