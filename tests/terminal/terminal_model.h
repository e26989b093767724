// A small terminal for the presenter tests: it interprets what the
// presenter sends to an ECMA-48 terminal such as xterm-256color (cursor
// moves to a place, relative, by column, by backspace, carriage return, line
// feed and reverse index; SGR, several in one sequence too; clears, cursor
// visibility, UTF-8 text) into a grid of cells, drawing characters of
// ambiguous East Asian width one or two columns wide as the switch says.
// Anything else (a control byte, an unknown sequence) is recorded as an
// error, so that a test sees every byte that should not have been sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_terminal {

struct Cell {
  char32_t cp = ' ';
  int part = 0;  // 0 single, 1 left of a wide glyph, 2 its right half
  int fg = -1;   // -1 default
  int bg = -1;
  bool rev = false, ul = false, blink = false;
};

class TerminalModel {
 public:
  TerminalModel(int columns, int rows, bool ambiguous_wide);

  void feed(const std::string& bytes);
  void resize(int columns, int rows);

  // The row as UTF-8: each glyph once (a wide glyph's right half adds nothing).
  std::string row_text(int row) const;
  const Cell& cell(int col, int row) const { return grid_[static_cast<size_t>(row * cols_ + col)]; }

  const std::vector<std::string>& errors() const { return errors_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int columns() const { return cols_; }
  int rows() const { return rows_; }

  // How many columns this terminal draws a character in.
  int width_of(char32_t cp) const;

 private:
  void byte(uint8_t b);
  void escape_done();
  void csi(const std::string& params, char final);
  void sgr(const std::string& params);
  void put(char32_t cp);
  void clear_cell(int col, int row);
  void error(const std::string& what);

  int cols_, rows_;
  bool wide_;
  std::vector<Cell> grid_;
  Cell pen_;
  int row_ = 0, col_ = 0;  // col_ == cols_: waiting to wrap
  bool cursor_visible_ = true;
  std::vector<std::string> errors_;
  std::string seq_;  // an escape sequence being read
  std::string utf8_;
  int utf8_missing_ = 0;
};

}  // namespace test_terminal
