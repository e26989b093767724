// The presenter's frame: compose each row as the terminal should show it,
// compare it with the shadow, and send the changed spans (in the order of
// presenter_order.cpp) with the cursor moves and pen changes that cost the
// fewest bytes.
#include "terminal/presenter.h"

#include <algorithm>
#include <cstdio>

#include "cp932/cp932.h"

namespace platform {

namespace {

// Pen bits of a Look: the terminal colour, then the flags.
constexpr uint8_t kFgMask = 0x0F;
constexpr uint8_t kRev = 0x10;
constexpr uint8_t kUl = 0x20;
constexpr uint8_t kBlink = 0x40;
// A blank without reverse or underline: any colour and blink show it alike.
constexpr uint8_t kPlainBlank = 0x80;

// A look that no frame has, for cells whose content is not known.
constexpr char32_t kUnknown = 0xFFFFFFFF;

constexpr int kColumns = 80;
constexpr int kRows = 25;

// PC-98 colour code (bit 0 blue, bit 1 red, bit 2 green) to the terminal's
// colour number (bit 0 red, bit 1 green, bit 2 blue).
int terminal_colour(int code) { return ((code >> 1) & 1) | ((code >> 2) & 1) << 1 | (code & 1) << 2; }

// Codepoints that a terminal would take for a control: never sent.
bool printable(char32_t cp) {
  return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && !(cp >= 0xD800 && cp < 0xE000) &&
         cp <= 0x10FFFF;
}

size_t utf8_length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

Presenter::Presenter(const TermCaps& caps, GlyphStyle style, int columns, int rows)
    : caps_(caps), moves_(caps), pens_(caps), style_(style) {
  resize(columns, rows);
}

void Presenter::resize(int columns, int rows) {
  term_cols_ = columns > 0 ? columns : 0;
  term_rows_ = rows > 0 ? rows : 0;
  width_ = term_cols_ < kColumns ? term_cols_ : kColumns;
  bool small = term_cols_ < kColumns || term_rows_ < kRows;
  vram_rows_ = !small ? kRows : term_rows_ - 1 < kRows ? term_rows_ - 1 : kRows;
  if (vram_rows_ < 0) vram_rows_ = 0;
  message_row_ = small && term_rows_ > 0 ? term_rows_ - 1 : -1;
  size_t cells = static_cast<size_t>((vram_rows_ + 1) * width_);
  shadow_.assign(cells, Look{kUnknown, 0, Single});
  frame_.assign(cells, Look{' ', kPlainBlank, Single});
  full_redraw_ = true;
}

void Presenter::render(const uint16_t* codes, const uint16_t* attrs, const ConsoleState& console,
                       std::string& out) {
  if (width_ == 0 || term_rows_ == 0) return;
  if (full_redraw_) start_full_redraw(out);
  for (int r = 0; r < vram_rows_; ++r) compose_vram_row(r, codes, attrs);
  if (message_row_ >= 0) compose_message();
  find_spans();
  for (size_t i : order_spans(console)) draw_span(spans_[i], head_, out);
  for (const Span& span : spans_) {
    size_t at = static_cast<size_t>(span.line * width_ + span.first);
    std::copy_n(&frame_[at], span.last - span.first, &shadow_[at]);
  }
  place_cursor(console, out);
}

// Clears the terminal, then draws every cell once on black: a clear paints
// the terminal's own background wherever the terminal does not honour bce
// (tmux and GNU screen under a TERM that claims it, say), and a cell left
// so would come back black once anything covered it (the key map). Only a
// terminal without colours is all blank after the clear.
void Presenter::start_full_redraw(std::string& out) {
  head_.pen = pens_.reset(out);
  append_cap(out, caps_.clear);
  bool blank = caps_.setab.empty();
  for (auto& l : shadow_) l = blank ? Look{' ', kPlainBlank, Single} : Look{kUnknown, 0, Single};
  head_.known = true;
  head_.row = head_.col = 0;
  cursor_shown_ = -1;
  full_redraw_ = false;
}

uint8_t Presenter::pen_of(uint8_t attr, char32_t cp) const {
  if (!(attr & 0x01)) return kPlainBlank;  // not visible
  bool rev = attr & 0x04;
  bool ul = attr & 0x08;
  if (cp == ' ' && !rev && !ul) return kPlainBlank;
  int fg = 7;
  if (caps_.colors >= 8 && !caps_.setaf.empty()) {
    fg = terminal_colour(attr >> 5);
    if (caps_.colors >= 16 && fg != 0) fg += 8;
  }
  return static_cast<uint8_t>(fg | (rev ? kRev : 0) | (ul ? kUl : 0) | (attr & 0x02 ? kBlink : 0));
}

void Presenter::compose_vram_row(int row, const uint16_t* codes, const uint16_t* attrs) {
  DisplayItem items[kColumns];
  const uint16_t* row_codes = codes + row * kColumns;
  const uint16_t* row_attrs = attrs + row * kColumns;
  Look* line = frame_line(row);
  int n = decode_row(row_codes, style_, items);
  int col = 0;
  for (int i = 0; i < n && col < width_; ++i) {
    const DisplayItem& item = items[i];
    uint8_t attr = static_cast<uint8_t>(row_attrs[col]);
    char32_t cp = (attr & 0x01) && printable(item.cp) ? item.cp : ' ';
    if (col + item.cells > width_) {
      line[col++] = {' ', kPlainBlank, Single};  // half a character does not fit
    } else if (item.cells == 2 && item.columns == 2 && cp != ' ') {
      line[col] = {cp, pen_of(attr, cp), WideLeft};
      line[col + 1] = {cp, pen_of(attr, cp), WideRight};
      col += 2;
    } else {
      line[col] = {cp, pen_of(attr, cp), Single};
      if (item.cells == 2) {
        uint8_t pad_attr = static_cast<uint8_t>(row_attrs[col + 1]);
        line[col + 1] = {' ', pen_of(pad_attr, ' '), Single};
      }
      col += item.cells;
    }
  }
}

// "ZORVA needs 80x25; this terminal is WxH", reversed, across the width.
void Presenter::compose_message() {
  char text[kColumns + 1];
  std::snprintf(text, sizeof text, "ZORVA needs 80x25; this terminal is %dx%d", term_cols_, term_rows_);
  uint8_t pen = pen_of(0xE5, 'Z');  // white, reversed
  Look* line = frame_line(vram_rows_);
  bool ended = false;
  for (int c = 0; c < width_; ++c) {
    ended = ended || text[c] == 0;
    line[c] = {ended ? U' ' : static_cast<char32_t>(text[c]), pen, Single};
  }
}

// The runs of columns that differ from the shadow, line by line.
void Presenter::find_spans() {
  spans_.clear();
  int lines = vram_rows_ + (message_row_ >= 0 ? 1 : 0);
  for (int line = 0; line < lines; ++line) {
    bool mark[kColumns];
    mark_line(line, mark);
    for (int c = 0; c < width_;) {
      if (!mark[c]) {
        ++c;
        continue;
      }
      Span span{line, c, c, 0};
      for (; c < width_ && mark[c]; ++c) {
        if (frame_line(line)[c].part != WideRight) span.glyph_bytes += utf8_length(frame_line(line)[c].cp);
      }
      span.last = c;
      spans_.push_back(span);
    }
  }
}

// Marks the columns of the line that differ from the shadow. Writing one
// half of a wide glyph, on the terminal or in the new frame, replaces the
// whole glyph: its other half is marked too.
void Presenter::mark_line(int line, bool* mark) const {
  const Look* now = frame_line(line);
  const Look* shown = &shadow_[static_cast<size_t>(line * width_)];
  bool any = false;
  for (int c = 0; c < width_; ++c) {
    mark[c] = !(now[c] == shown[c]);
    any = any || mark[c];
  }
  for (bool grew = any; grew;) {
    grew = false;
    for (int c = 0; c < width_; ++c) {
      if (!mark[c]) continue;
      for (const Look* l : {&now[c], &shown[c]}) {
        int other = l->part == WideLeft ? c + 1 : l->part == WideRight ? c - 1 : -1;
        if (other >= 0 && other < width_ && !mark[other]) {
          mark[other] = true;
          grew = true;
        }
      }
    }
  }
}

// Draws columns [first, last) of the frame's line, moving the head.
void Presenter::draw_cells(int line, int first, int last, Head& head, std::string& out) const {
  const Look* cells = frame_line(line);
  for (int c = first; c < last; ++c) {
    const Look& l = cells[c];
    if (l.part == WideRight) continue;  // drawn with its left half
    move_to(head, line, c, out);
    set_pen(l.pen, head, out);
    append_utf8(out, l.cp);
    head.col += l.part == WideLeft ? 2 : 1;
    if (head.col >= term_cols_) head.known = false;  // the terminal may wait to wrap
  }
}

// Moves the cursor to a column of a line by the shortest of a direct move,
// the relative ones, and, along the row to the right, writing the glyphs in
// between again as the frame has them (where a cell is yet to be drawn,
// that draws it early).
void Presenter::move_to(Head& head, int line, int col, std::string& out) const {
  int row = terminal_row(line);
  if (head.known && head.row == row && head.col == col) return;
  std::string jump = moves_.to(row, col);
  std::string relative;
  if (head.known && moves_.vertical(head.row, row, relative) && moves_.horizontal(head.col, col, relative) &&
      (jump.empty() || relative.size() < jump.size())) {
    jump = relative;
  }
  int rewrite = head.known && head.row == row && col > head.col ? rewrite_cost(head, line, col) : -1;
  if (rewrite >= 0 && static_cast<size_t>(rewrite) <= jump.size()) {
    const Look* cells = frame_line(line);
    for (int c = head.col; c < col; ++c) append_utf8(out, cells[c].cp);
  } else {
    append_cap(out, jump);
  }
  head.known = true;
  head.row = row;
  head.col = col;
}

// Bytes to reach col on the line from the head's column by writing the
// glyphs in between again; -1 when that would change what they show.
int Presenter::rewrite_cost(const Head& head, int line, int col) const {
  const Look* cells = frame_line(line);
  int cost = 0;
  for (int c = head.col; c < col; ++c) {
    if (cells[c].part != Single || !pen_shows(head.pen, cells[c].pen)) return -1;
    cost += static_cast<int>(utf8_length(cells[c].cp));
  }
  return cost;
}

// Whether the pen draws a look with these bits as the frame wants.
bool Presenter::pen_shows(const Pen& pen, uint8_t bits) const {
  if (!pen.known) return false;
  if (bits == kPlainBlank) return !pen.rev && !pen.ul;
  return pen.fg == (bits & kFgMask) && pen.rev == bool(bits & kRev) && pen.ul == bool(bits & kUl) &&
         pen.blink == bool(bits & kBlink);
}

void Presenter::set_pen(uint8_t bits, Head& head, std::string& out) const {
  if (pen_shows(head.pen, bits)) return;
  if (bits == kPlainBlank) {
    head.pen = pens_.change_to_blank(head.pen, out);
  } else {
    Pen want{true, bits & kFgMask, bool(bits & kRev), bool(bits & kUl), bool(bits & kBlink)};
    head.pen = pens_.change(head.pen, want, out);
  }
}

// Whether the console's cursor shows, inside the part of the page shown.
bool Presenter::cursor_inside(const ConsoleState& console) const {
  return console.cursor_visible && console.cursor_row >= 0 && console.cursor_row < vram_rows_ &&
         console.cursor_col >= 0 && console.cursor_col < width_;
}

void Presenter::move_to_cursor(const ConsoleState& console, Head& head, std::string& out) const {
  if (cursor_inside(console)) move_to(head, console.cursor_row, console.cursor_col, out);
}

void Presenter::place_cursor(const ConsoleState& console, std::string& out) {
  if (cursor_inside(console)) {
    move_to_cursor(console, head_, out);
    if (cursor_shown_ != 1) append_cap(out, caps_.cnorm);
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    append_cap(out, caps_.civis);
    cursor_shown_ = 0;
  }
}

}  // namespace platform
