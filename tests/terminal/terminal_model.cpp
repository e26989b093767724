// The test terminal: a byte interpreter over a grid of cells, after xterm's
// rules for wide glyphs (writing over one half of a wide glyph blanks the
// other; a glyph that does not fit at the end of the row wraps).
#include "terminal_model.h"

#include <cstdio>
#include <cstdlib>

#include "cp932/cp932.h"

namespace test_terminal {

namespace {

struct Range {
  char32_t first, last;
};

// East Asian Width of the characters that CP932 and the glyph table can
// produce (Unicode 14), each class merged over the stretches where no such
// character of another class lies.
constexpr Range kAmbiguous[] = {
    {0x00A7, 0x2193}, {0x21D2, 0x2312}, {0x2460, 0x254B}, {0x2550, 0x2573},
    {0x2581, 0x2665}, {0x266A, 0x266F}, {0xE000, 0xF8FF},
};
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x3000, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x20000, 0x3FFFD},
};

template <size_t N>
bool in(const Range (&ranges)[N], char32_t cp) {
  for (const auto& r : ranges) {
    if (cp >= r.first && cp <= r.last) return true;
  }
  return false;
}

std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  std::string cur;
  for (char c : params + ";") {
    if (c == ';') {
      out.push_back(cur.empty() ? -1 : std::atoi(cur.c_str()));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

}  // namespace

TerminalModel::TerminalModel(int columns, int rows, bool ambiguous_wide) : wide_(ambiguous_wide) {
  resize(columns, rows);
}

void TerminalModel::resize(int columns, int rows) {
  cols_ = columns;
  rows_ = rows;
  grid_.assign(static_cast<size_t>(cols_ * rows_), Cell{});
  row_ = col_ = 0;
}

int TerminalModel::width_of(char32_t cp) const {
  if (in(kWide, cp)) return 2;
  return wide_ && in(kAmbiguous, cp) ? 2 : 1;
}

std::string TerminalModel::row_text(int row) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) {
    if (cell(c, row).part != 2) platform::append_utf8(out, cell(c, row).cp);
  }
  return out;
}

void TerminalModel::error(const std::string& what) { errors_.push_back(what); }

void TerminalModel::feed(const std::string& bytes) {
  for (char c : bytes) byte(static_cast<uint8_t>(c));
}

void TerminalModel::byte(uint8_t b) {
  if (!seq_.empty()) {
    seq_ += static_cast<char>(b);
    escape_done();
  } else if (utf8_missing_ > 0) {
    if ((b & 0xC0) != 0x80) error("broken UTF-8");
    utf8_ += static_cast<char>(b);
    if (--utf8_missing_ == 0) {
      auto u = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(utf8_[i]) & 0x3F); };
      char32_t lead = static_cast<uint8_t>(utf8_[0]);
      char32_t cp = utf8_.size() == 2   ? (lead & 0x1F) << 6 | u(1)
                    : utf8_.size() == 3 ? (lead & 0x0F) << 12 | u(1) << 6 | u(2)
                                        : (lead & 0x07) << 18 | u(1) << 12 | u(2) << 6 | u(3);
      put(cp);
    }
  } else if (b == 0x1B) {
    seq_ = "\x1b";
  } else if (b == '\r') {
    col_ = 0;
  } else if (b == '\b') {
    col_ = std::max(std::min(col_, cols_ - 1) - 1, 0);
  } else if (b == '\n') {  // raw output: down one line, the column kept
    if (++row_ >= rows_) {
      error("the screen scrolled");
      row_ = rows_ - 1;
    }
  } else if (b == 0x07 || b == 0x0F) {
    // the bell; SI (shift in) of some sgr0 strings
  } else if (b < 0x20 || b == 0x7F) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "control byte 0x%02x", b);
    error(buf);
  } else if (b < 0x80) {
    put(b);
  } else {
    utf8_.assign(1, static_cast<char>(b));
    utf8_missing_ = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (utf8_missing_ == 0) error("bad UTF-8 lead byte");
  }
}

// Acts on seq_ once it is complete.
void TerminalModel::escape_done() {
  uint8_t last = static_cast<uint8_t>(seq_.back());
  if (seq_.size() == 2) {
    if (last == '[' || last == '(' || last == ']') return;
    if (last == 'M') {
      if (row_ == 0) error("the screen scrolled back");  // reverse index: up one line
      row_ = std::max(row_ - 1, 0);
    } else if (last != '=' && last != '>') {
      error("escape " + seq_.substr(1));
    }
  } else if (seq_[1] == '(') {
    // a character set: B (ASCII) is all the presenter may select
    if (last != 'B') error("charset " + seq_);
  } else if (seq_[1] == ']') {
    if (last != 0x07) return;  // a title, ended by BEL
  } else if (last >= 0x40 && last <= 0x7E) {
    csi(seq_.substr(2, seq_.size() - 3), static_cast<char>(last));
  } else if (last < 0x20 || last > 0x7E) {
    error("control inside a sequence");
  } else {
    return;  // a parameter byte: the sequence goes on
  }
  seq_.clear();
}

void TerminalModel::csi(const std::string& params, char final) {
  std::vector<int> n = numbers(params);
  auto arg = [&](size_t i, int def) { return i < n.size() && n[i] > 0 ? n[i] : def; };
  if (final == 'H') {
    row_ = std::min(arg(0, 1), rows_) - 1;
    col_ = std::min(arg(1, 1), cols_) - 1;
  } else if (final == 'G') {
    col_ = std::min(arg(0, 1), cols_) - 1;
  } else if (final == 'C') {
    col_ = std::min(col_ + arg(0, 1), cols_ - 1);
  } else if (final == 'D') {
    col_ = std::max(std::min(col_, cols_ - 1) - arg(0, 1), 0);
  } else if (final == 'A') {
    row_ = std::max(row_ - arg(0, 1), 0);
  } else if (final == 'B') {
    row_ = std::min(row_ + arg(0, 1), rows_ - 1);
  } else if (final == 'm') {
    sgr(params);
  } else if (final == 'J' || final == 'K') {
    int from = row_ * cols_ + std::min(col_, cols_);
    int to = final == 'K' ? (row_ + 1) * cols_ : rows_ * cols_;
    if (final == 'J' && arg(0, 0) == 2) from = 0;
    for (int i = from; i < to; ++i) clear_cell(i % cols_, i / cols_);
  } else if ((final == 'h' || final == 'l') && params == "?25") {
    cursor_visible_ = final == 'h';
  } else if (final == 'h' || final == 'l' || final == 't') {
    // modes and window operations of smcup, cnorm, smkx: nothing to draw
  } else {
    error("CSI " + params + final);
  }
}

void TerminalModel::sgr(const std::string& params) {
  std::vector<int> n = numbers(params);
  for (size_t i = 0; i < n.size(); ++i) {
    int p = n[i] < 0 ? 0 : n[i];
    if (p == 0) pen_ = Cell{};
    else if (p == 10) continue;  // the primary font, as some resets select it
    else if (p == 4) pen_.ul = true;
    else if (p == 5) pen_.blink = true;
    else if (p == 7) pen_.rev = true;
    else if (p == 24) pen_.ul = false;
    else if (p == 27) pen_.rev = false;
    else if (p >= 30 && p <= 37) pen_.fg = p - 30;
    else if (p >= 90 && p <= 97) pen_.fg = p - 90 + 8;
    else if (p >= 40 && p <= 47) pen_.bg = p - 40;
    else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = n[i + 2];
      i += 2;
    } else {
      error("SGR " + std::to_string(p));
    }
  }
}

// Blanks a cell as the terminal does when one half of a wide glyph is lost.
void TerminalModel::clear_cell(int col, int row) {
  Cell& c = grid_[static_cast<size_t>(row * cols_ + col)];
  c = Cell{};
  c.bg = pen_.bg;
}

void TerminalModel::put(char32_t cp) {
  if ((cp >= 0x80 && cp < 0xA0) || cp < 0x20) error("C1 control");
  int w = width_of(cp);
  if (col_ + w > cols_) {
    col_ = 0;
    if (++row_ >= rows_) {
      error("the screen scrolled");
      row_ = rows_ - 1;
    }
  }
  for (int c = col_; c < col_ + w; ++c) {
    int part = cell(c, row_).part;
    if (part == 1 && c + 1 >= col_ + w && c + 1 < cols_) clear_cell(c + 1, row_);
    if (part == 2 && c - 1 < col_) clear_cell(c - 1, row_);
  }
  for (int i = 0; i < w; ++i) {
    Cell& c = grid_[static_cast<size_t>(row_ * cols_ + col_ + i)];
    c = pen_;
    c.cp = cp;
    c.part = w == 1 ? 0 : i + 1;
  }
  col_ += w;
}

}  // namespace test_terminal
