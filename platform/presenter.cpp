// The presenter's frame: compose each row as the terminal should show it,
// compare it with the shadow, and send the changed glyphs with the fewest
// cursor moves and pen changes.
#include "platform/presenter.h"

#include <cstdio>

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

void Presenter::move_to(int row, int col, const Look* shadow, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_col_ == col) return;
  std::string jump = cap_with(caps_.cup, row, col);
  if (cursor_known_ && cursor_row_ == row && col > cursor_col_) {
    int gap = col - cursor_col_;
    std::string right = gap == 1 && !caps_.cuf1.empty() ? caps_.cuf1 : cap_with(caps_.cuf, gap);
    if (!right.empty() && right.size() < jump.size()) jump = right;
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
  if (bits == kPlainBlank) {
    reset_pen(out);
    return;
  }
  bool rev = bits & kRev, ul = bits & kUl, blink = bits & kBlink;
  if (!pen_.known || (pen_.rev && !rev) || (pen_.ul && !ul) || (pen_.blink && !blink)) reset_pen(out);
  if (rev && !pen_.rev) append_cap(out, caps_.rev);
  if (ul && !pen_.ul) append_cap(out, caps_.smul);
  if (blink && !pen_.blink) append_cap(out, caps_.blink);
  int fg = bits & kFgMask;
  if (pen_.fg != fg) append_cap(out, cap_with(caps_.setaf, fg));
  pen_ = Pen{true, fg, rev, ul, blink};
}

// All attributes off, black background.
void Presenter::reset_pen(std::string& out) {
  append_cap(out, caps_.sgr0);
  append_cap(out, cap_with(caps_.setab, 0));
  pen_ = Pen{true, -1, false, false, false};
  if (caps_.setaf.empty() || caps_.colors < 8) pen_.fg = 7;  // colours are not drawn at all
}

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
