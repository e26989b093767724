// The presenter's frame: compose each row as the terminal should show it,
// compare it with the shadow, and send the changed glyphs with the fewest
// cursor moves and pen changes.
#include "platform/presenter.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp932.h"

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
    : caps_(caps), style_(style) {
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
  shadow_.assign(static_cast<size_t>((vram_rows_ + 1) * width_), Look{kUnknown, 0, Single});
  full_redraw_ = true;
}

void Presenter::render(const uint16_t* codes, const uint16_t* attrs, const ConsoleState& console,
                       std::string& out) {
  if (width_ == 0 || term_rows_ == 0) return;
  if (full_redraw_) start_full_redraw(out);
  for (int r = 0; r < vram_rows_; ++r) {
    compose_vram_row(r, codes, attrs);
    update_row(r, &shadow_[static_cast<size_t>(r * width_)], out);
  }
  if (message_row_ >= 0) {
    compose_message();
    update_row(message_row_, &shadow_[static_cast<size_t>(vram_rows_ * width_)], out);
  }
  place_cursor(console, out);
}

// Clears the terminal on black. Where clearing paints the current
// background (bce), the shadow is then all blank; elsewhere every cell is
// drawn once, so that the page's background is black too.
void Presenter::start_full_redraw(std::string& out) {
  reset_pen(out);
  append_cap(out, caps_.clear);
  bool blank = caps_.bce || caps_.setab.empty();
  for (auto& l : shadow_) l = blank ? Look{' ', kPlainBlank, Single} : Look{kUnknown, 0, Single};
  cursor_known_ = true;
  cursor_row_ = cursor_col_ = 0;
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
  int n = decode_row(row_codes, style_, items);
  int col = 0;
  for (int i = 0; i < n && col < width_; ++i) {
    const DisplayItem& item = items[i];
    uint8_t attr = static_cast<uint8_t>(row_attrs[col]);
    char32_t cp = (attr & 0x01) && printable(item.cp) ? item.cp : ' ';
    if (col + item.cells > width_) {
      row_[col++] = {' ', kPlainBlank, Single};  // half a character does not fit
    } else if (item.cells == 2 && item.columns == 2 && cp != ' ') {
      row_[col] = {cp, pen_of(attr, cp), WideLeft};
      row_[col + 1] = {cp, pen_of(attr, cp), WideRight};
      col += 2;
    } else {
      row_[col] = {cp, pen_of(attr, cp), Single};
      if (item.cells == 2) {
        uint8_t pad_attr = static_cast<uint8_t>(row_attrs[col + 1]);
        row_[col + 1] = {' ', pen_of(pad_attr, ' '), Single};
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
  bool ended = false;
  for (int c = 0; c < width_; ++c) {
    ended = ended || text[c] == 0;
    row_[c] = {ended ? U' ' : static_cast<char32_t>(text[c]), pen, Single};
  }
}

// Draws the columns of row_ that differ from the shadow.
void Presenter::update_row(int terminal_row, Look* shadow, std::string& out) {
  bool mark[kColumns];
  bool any = false;
  for (int c = 0; c < width_; ++c) {
    mark[c] = !(row_[c] == shadow[c]);
    any = any || mark[c];
  }
  if (!any) return;
  spread_marks(shadow, mark);
  for (int c = 0; c < width_; ++c) {
    if (mark[c] && row_[c].part != WideRight) draw_look(terminal_row, c, shadow, out);
  }
}

// Writing one half of a wide glyph, on the terminal or in the new row,
// replaces the whole glyph: its other half is drawn again too.
void Presenter::spread_marks(const Look* shadow, bool* mark) const {
  for (bool grew = true; grew;) {
    grew = false;
    for (int c = 0; c < width_; ++c) {
      if (!mark[c]) continue;
      for (const Look* l : {&row_[c], &shadow[c]}) {
        int other = l->part == WideLeft ? c + 1 : l->part == WideRight ? c - 1 : -1;
        if (other >= 0 && other < width_ && !mark[other]) {
          mark[other] = true;
          grew = true;
        }
      }
    }
  }
}

void Presenter::draw_look(int terminal_row, int col, Look* shadow, std::string& out) {
  const Look& l = row_[col];
  move_to(terminal_row, col, shadow, out);
  set_pen(l.pen, out);
  append_utf8(out, l.cp);
  int columns = l.part == WideLeft ? 2 : 1;
  for (int i = 0; i < columns; ++i) shadow[col + i] = row_[col + i];
  cursor_col_ += columns;
  if (cursor_col_ >= term_cols_) cursor_known_ = false;  // the terminal may wait to wrap
}

// Bytes to reach col by writing the shadow's glyphs between the cursor and
// it again; -1 when that would change what they show.
int Presenter::rewrite_cost(int col, const Look* shadow) const {
  int cost = 0;
  for (int c = cursor_col_; c < col; ++c) {
    if (shadow[c].part != Single || shadow[c].cp == kUnknown || !pen_shows(shadow[c].pen)) return -1;
    cost += static_cast<int>(utf8_length(shadow[c].cp));
  }
  return cost;
}

// The shortest of the relative moves from the cursor to (row, col) that
// the terminal offers ("" when none applies).
// (The output is raw, so the terminal takes a line feed, which cud1 often
// is, for a move down alone.)
std::string Presenter::relative_move(int row, int col) const {
  // A move of n in one direction: by the one-step string or the parameter one.
  auto step = [](int n, const std::string& one, const std::string& many) {
    return n == 1 && !one.empty() ? one : cap_with(many, n);
  };
  std::string move;
  if (row != cursor_row_) {
    int n = std::abs(row - cursor_row_);
    move = row < cursor_row_ ? step(n, caps_.cuu1, caps_.cuu) : step(n, caps_.cud1, caps_.cud);
    if (move.empty()) return "";
  }
  if (col != cursor_col_) {
    int n = std::abs(col - cursor_col_);
    std::string across = col > cursor_col_ ? step(n, caps_.cuf1, caps_.cuf) : step(n, caps_.cub1, caps_.cub);
    if (across.empty()) return "";
    move += across;
  }
  return move;
}

void Presenter::move_to(int row, int col, const Look* shadow, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_col_ == col) return;
  std::string jump = cap_with(caps_.cup, row, col);
  if (cursor_known_) {
    std::string relative = relative_move(row, col);
    if (!relative.empty() && relative.size() < jump.size()) jump = relative;
  }
  if (cursor_known_ && cursor_row_ == row && col > cursor_col_) {
    int rewrite = rewrite_cost(col, shadow);
    if (rewrite >= 0 && static_cast<size_t>(rewrite) <= jump.size()) {
      for (int c = cursor_col_; c < col; ++c) append_utf8(out, shadow[c].cp);
      cursor_col_ = col;
      return;
    }
  }
  append_cap(out, jump);
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_col_ = col;
}

// Whether the current pen draws a look with these bits as the frame wants.
bool Presenter::pen_shows(uint8_t bits) const {
  if (!pen_.known) return false;
  if (bits == kPlainBlank) return !pen_.rev && !pen_.ul;
  return pen_.fg == (bits & kFgMask) && pen_.rev == bool(bits & kRev) && pen_.ul == bool(bits & kUl) &&
         pen_.blink == bool(bits & kBlink);
}

void Presenter::set_pen(uint8_t bits, std::string& out) {
  if (pen_shows(bits)) return;
  bool plain = bits == kPlainBlank;
  Pen want = plain ? Pen{true, pen_.fg, false, false, pen_.blink}  // any colour draws a plain blank
                   : Pen{true, bits & kFgMask, bool(bits & kRev), bool(bits & kUl), bool(bits & kBlink)};
  // Either what goes off is turned off attribute by attribute, or all of
  // it at once; whichever the terminal does in fewer bytes.
  std::string by_reset;
  Pen after_reset = reset_sequence(by_reset);
  if (!plain) turn_on(after_reset, want, by_reset);
  std::string stepwise;
  if (pen_.known && turn_off(want, stepwise)) {
    turn_on(pen_, want, stepwise);
    if (stepwise.size() <= by_reset.size()) {
      out += stepwise;
      pen_ = want;
      return;
    }
  }
  out += by_reset;
  pen_ = plain ? after_reset : want;
}

// Appends what turns on, from the pen `from`, the attributes and the
// colour of `to` that it lacks.
void Presenter::turn_on(const Pen& from, const Pen& to, std::string& out) const {
  if (to.rev && !from.rev) append_cap(out, caps_.rev);
  if (to.ul && !from.ul) append_cap(out, caps_.smul);
  if (to.blink && !from.blink) append_cap(out, caps_.blink);
  if (to.fg != from.fg && to.fg >= 0) append_cap(out, cap_with(caps_.setaf, to.fg));
}

// Appends what turns off, one by one, the attributes of the current pen
// that `to` lacks; false when the terminal cannot turn one of them off
// alone (blink never can; reverse only where standout is reverse).
bool Presenter::turn_off(const Pen& to, std::string& out) const {
  if (pen_.rev && !to.rev) {
    if (caps_.rmso.empty() || caps_.smso != caps_.rev) return false;
    append_cap(out, caps_.rmso);
  }
  if (pen_.ul && !to.ul) {
    if (caps_.rmul.empty()) return false;
    append_cap(out, caps_.rmul);
  }
  return !(pen_.blink && !to.blink);
}

// All attributes off, black background: the sequence, and the pen it leaves.
Presenter::Pen Presenter::reset_sequence(std::string& out) const {
  append_cap(out, caps_.sgr0);
  append_cap(out, cap_with(caps_.setab, 0));
  Pen pen{true, -1, false, false, false};
  if (caps_.setaf.empty() || caps_.colors < 8) pen.fg = 7;  // colours are not drawn at all
  return pen;
}

void Presenter::reset_pen(std::string& out) { pen_ = reset_sequence(out); }

void Presenter::place_cursor(const ConsoleState& console, std::string& out) {
  bool inside = console.cursor_row >= 0 && console.cursor_row < vram_rows_ && console.cursor_col >= 0 &&
                console.cursor_col < width_;
  if (console.cursor_visible && inside) {
    move_to(console.cursor_row, console.cursor_col, &shadow_[static_cast<size_t>(console.cursor_row * width_)], out);
    if (cursor_shown_ != 1) append_cap(out, caps_.cnorm);
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    append_cap(out, caps_.civis);
    cursor_shown_ = 0;
  }
}

}  // namespace platform
