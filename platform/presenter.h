// The presenter: shows page 0 of the text VRAM and the console cursor in a
// terminal, sending only what changed since the last frame.
//
// It keeps a shadow of what the terminal shows, cell by cell (glyph, pen,
// which half of a wide glyph), and compares each new frame with it: an
// unchanged cell costs nothing, so a frame that changes nothing sends no
// byte at all. Cursor moves pick the cheapest of a direct move, a relative
// move (up, down, left, right), or writing the unchanged cells in between
// again; the pen (colour, reverse,
// underline, blink) changes only where the next glyph needs another, by the
// shortest of what the terminal offers: turning an attribute off alone
// (exit underline, exit standout where standout is reverse) or resetting
// all and setting what stays.
//
// It writes through the terminfo layer of ncursesw (term_caps.h: cup, sgr0,
// setaf, ...), not through the curses window layer: curses measures glyphs
// with the C library's wcwidth, and on a terminal that draws glyphs of
// ambiguous East Asian width two columns wide it can no longer keep the
// cells in their columns. Here each glyph's width is known from the glyph
// table (DisplayItem.columns, after the terminal's GlyphStyle), and a
// two-cell character drawn one column wide is padded with a blank.
//
// Attributes: colour bits 5-7 (blue, red, green) become the terminal's
// colours (bright ones when it has 16 or more), always on black; reverse is
// black on the colour; underline; blink; a cell without the visible bit is
// blank. A terminal smaller than 80x25 shows what fits, and its bottom line
// says so in reverse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/glyphs.h"
#include "platform/term_caps.h"

namespace platform {

class Presenter {
 public:
  Presenter(const TermCaps& caps, GlyphStyle style, int columns, int rows);

  // The terminal's new size; the next frame redraws everything.
  void resize(int columns, int rows);
  // The next frame redraws everything (the screen was used by someone else).
  void redraw_all() { full_redraw_ = true; }

  // Appends to out what brings the terminal to show the page (80 x 25 code
  // and attribute words) and the console cursor.
  void render(const uint16_t* codes, const uint16_t* attrs, const ConsoleState& console, std::string& out);

  const GlyphStyle& style() const { return style_; }

 private:
  enum Part : uint8_t { Single, WideLeft, WideRight };

  // What the terminal shows in one column.
  struct Look {
    char32_t cp;
    uint8_t pen;  // pen bits, or kPlainBlank
    uint8_t part;
    bool operator==(const Look&) const = default;
  };

  // The terminal's current pen, as far as it is known.
  struct Pen {
    bool known = false;
    int fg = -1;  // -1: the terminal's default
    bool rev = false, ul = false, blink = false;
  };
  Pen reset_sequence(std::string& out) const;
  void turn_on(const Pen& from, const Pen& to, std::string& out) const;
  bool turn_off(const Pen& to, std::string& out) const;

  void start_full_redraw(std::string& out);
  void compose_vram_row(int row, const uint16_t* codes, const uint16_t* attrs);
  void compose_message();
  void update_row(int terminal_row, Look* shadow, std::string& out);
  void spread_marks(const Look* shadow, bool* mark) const;
  void draw_look(int terminal_row, int col, Look* shadow, std::string& out);
  void move_to(int row, int col, const Look* shadow, std::string& out);
  std::string relative_move(int row, int col) const;
  int rewrite_cost(int col, const Look* shadow) const;
  void set_pen(uint8_t bits, std::string& out);
  void reset_pen(std::string& out);
  bool pen_shows(uint8_t bits) const;
  uint8_t pen_of(uint8_t attr, char32_t cp) const;
  void place_cursor(const ConsoleState& console, std::string& out);

  TermCaps caps_;
  GlyphStyle style_;
  int term_cols_ = 0, term_rows_ = 0;
  int width_ = 0;          // columns shown: at most 80
  int vram_rows_ = 0;      // rows of the page shown
  int message_row_ = -1;   // the terminal row that says it is too small, or -1
  std::vector<Look> shadow_;  // vram_rows_ rows, then the message row
  Look row_[80];           // the row being composed
  bool full_redraw_ = true;
  Pen pen_;
  bool cursor_known_ = false;
  int cursor_row_ = 0, cursor_col_ = 0;
  int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace platform
