// The presenter: shows page 0 of the text VRAM and the console cursor in a
// terminal, sending only what changed since the last frame.
//
// It keeps a shadow of what the terminal shows, cell by cell (glyph, pen,
// which half of a wide glyph), and compares each new frame with it: an
// unchanged cell costs nothing, so a frame that changes nothing sends no
// byte at all. The changed cells make spans (runs of changed cells in a
// row), drawn in the order that sends the fewest bytes that it finds
// (presenter_order.cpp). Between spans the cursor takes the cheapest of a
// direct move, the relative moves (cursor_moves.h), or writing the cells in
// between again; the pen changes only where the next glyph needs another,
// by the shortest sequence the terminal offers (pen_changes.h).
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

#include "terminal/cursor_moves.h"
#include "terminal/dos_console.h"
#include "terminal/glyphs.h"
#include "terminal/pen_changes.h"
#include "terminal/term_caps.h"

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

  // Where the terminal's cursor is and the pen it writes with.
  struct Head {
    bool known = false;  // the cursor's place
    int row = 0, col = 0;
    Pen pen;
    bool operator==(const Head&) const = default;
  };

  // Changed columns [first, last) of one line of the shadow, and the bytes
  // of their glyphs.
  struct Span {
    int line, first, last;
    size_t glyph_bytes;
  };

  // The bytes of a span after its first glyph, which depend on nothing but
  // the head that glyph leaves: `from`, and where they leave it, `to`.
  struct Rest {
    Head from, to;
    size_t bytes;
  };
  using Rests = std::vector<std::vector<Rest>>;  // for each span, each head tried

  // The order being tried and the cheapest found so far.
  struct Search {
    std::vector<size_t> order, best;
    size_t best_bytes;
    Rests rests;
  };

  void start_full_redraw(std::string& out);
  int terminal_row(int line) const { return line < vram_rows_ ? line : message_row_; }
  Look* frame_line(int line) { return &frame_[static_cast<size_t>(line * width_)]; }
  const Look* frame_line(int line) const { return &frame_[static_cast<size_t>(line * width_)]; }
  void compose_vram_row(int row, const uint16_t* codes, const uint16_t* attrs);
  void compose_message();
  void find_spans();
  void mark_line(int line, bool* mark) const;
  std::vector<size_t> order_spans(const ConsoleState& console) const;
  void search(size_t depth, const Head& head, size_t spent, const ConsoleState& console, Search& s) const;
  std::vector<size_t> nearest_first(Rests& rests) const;
  size_t frame_bytes(const std::vector<size_t>& order, const ConsoleState& console, Rests& rests) const;
  size_t span_bytes(size_t span, Head& head, Rests& rests) const;
  size_t end_bytes(const ConsoleState& console, const Head& head) const;
  void draw_span(const Span& span, Head& head, std::string& out) const {
    draw_cells(span.line, span.first, span.last, head, out);
  }
  void draw_cells(int line, int first, int last, Head& head, std::string& out) const;
  void move_to(Head& head, int line, int col, std::string& out) const;
  int rewrite_cost(const Head& head, int line, int col) const;
  void set_pen(uint8_t bits, Head& head, std::string& out) const;
  bool pen_shows(const Pen& pen, uint8_t bits) const;
  uint8_t pen_of(uint8_t attr, char32_t cp) const;
  bool cursor_inside(const ConsoleState& console) const;
  void move_to_cursor(const ConsoleState& console, Head& head, std::string& out) const;
  void place_cursor(const ConsoleState& console, std::string& out);

  TermCaps caps_;
  CursorMoves moves_;
  PenChanges pens_;
  GlyphStyle style_;
  int term_cols_ = 0, term_rows_ = 0;
  int width_ = 0;          // columns shown: at most 80
  int vram_rows_ = 0;      // rows of the page shown
  int message_row_ = -1;   // the terminal row that says it is too small, or -1
  std::vector<Look> shadow_;  // lines: vram_rows_ rows of the page, then the message row
  std::vector<Look> frame_;   // the same lines as this frame should show them
  std::vector<Span> spans_;
  bool full_redraw_ = true;
  Head head_;
  int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace platform
