// The presenter against a model terminal: every cell in its column whether
// the terminal draws ambiguous-width glyphs narrow or wide, nothing sent for
// what did not change, no control byte from a cell, colours and attributes,
// the cursor, and the redraw after a resize.
#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cp932/cp932.h"
#include "terminal/user_chars.h"
#include "terminal_model.h"

namespace {

using platform::ConsoleState;
using platform::DisplayItem;
using platform::GlyphStyle;
using platform::Presenter;
using test_terminal::TerminalModel;

const platform::TermCaps& xterm() {
  static platform::TermCaps caps = [] {
    platform::TermCaps c;
    EXPECT_TRUE(platform::load_term_caps("xterm-256color", -1, &c));
    return c;
  }();
  return caps;
}

GlyphStyle style_for(bool wide) {
  GlyphStyle s;
  s.ambiguous_wide = wide;
  return s;
}

std::string utf8(char32_t cp) {
  std::string s;
  platform::append_utf8(s, cp);
  return s;
}

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2000; ++i) {
      code[i] = ' ';
      attr[i] = 0xE1;
    }
    platform::reset_user_chars();
  }

  std::string frame(Presenter& p) {
    std::string out;
    p.render(code, attr, console, out);
    return out;
  }

  void put_text(int col, int row, uint16_t a, const char* ascii) {
    for (int i = 0; ascii[i]; ++i) put(col + i, row, a, static_cast<uint8_t>(ascii[i]));
  }
  void put(int col, int row, uint16_t a, uint16_t word) {
    code[row * 80 + col] = word;
    attr[row * 80 + col] = a;
  }
  // A double-width JIS character in two cells, as the screen layer stores it.
  void put_jis(int col, int row, uint16_t a, uint16_t jis) {
    uint16_t left = static_cast<uint16_t>((jis & 0xFF) << 8 | ((jis >> 8) - 0x20));
    put(col, row, a, left);
    put(col + 1, row, a, left | 0x80);
  }

  // A screen with everything that is hard to keep in its column.
  void draw_mixed_screen() {
    const uint8_t frame_top[] = {0x9C, 0x95, 0x95, 0x91, 0x95, 0x9D};
    for (int i = 0; i < 6; ++i) put(2 + i, 1, 0x41, frame_top[i]);
    put_jis(7, 2, 0xE1, 0x3441);   // a kanji over the box's right edge
    put_jis(10, 2, 0x81, 0x217B);  // ○, ambiguous
    put_jis(12, 2, 0x81, 0x2228);  // ※, ambiguous
    put_jis(14, 2, 0x21, 0x2641);  // α, ambiguous
    put_jis(16, 2, 0x21, 0x2C37);  // an NEC line piece of narrow width
    put(18, 2, 0xE1, 0x4109);      // NEC half-width 'A' in one cell
    put_text(19, 2, 0xC1, "\xB6\xC0\xB6\xC5");  // half-width katakana
    for (int c = 0; c < 256; ++c) put(c % 80, 4 + c / 80, 0xE1, static_cast<uint16_t>(c));
    uint8_t block[platform::kUserCharBlock] = {};
    const uint16_t rows[16] = {0x0000, 0x3FFC, 0x6006, 0x4002, 0x4072, 0x4052, 0x4252, 0x4652,
                               0x4FD2, 0x5812, 0x4FF2, 0x4602, 0x4202, 0x6006, 0x3FFC, 0x0000};
    for (int r = 0; r < 16; ++r) {
      block[2 + 2 * r] = static_cast<uint8_t>(rows[r] >> 8);
      block[3 + 2 * r] = static_cast<uint8_t>(rows[r]);
    }
    platform::define_user_char(0x765D, block);
    put_jis(30, 2, 0xE1, 0x765D);  // a user character (the Return key picture)
    put_jis(78, 9, 0xE1, 0x3021);  // a kanji in the last two columns
  }

  uint16_t code[2000];
  uint16_t attr[2000];
  ConsoleState console;
};

// Every display item of the page is at its own column in the model: the
// glyph at its first column, and its second column either the glyph's
// right half or a blank.
void expect_in_columns(const TerminalModel& m, const uint16_t* code, const uint16_t* attr, GlyphStyle style,
                       int rows, int cols) {
  for (int r = 0; r < rows; ++r) {
    DisplayItem items[80];
    int n = platform::decode_row(code + r * 80, style, items);
    for (int i = 0, c = 0; i < n && c < cols; c += items[i++].cells) {
      if (c + items[i].cells > cols) break;
      bool visible = attr[r * 80 + c] & 1;
      std::string want = visible ? utf8(items[i].cp) : " ";
      ASSERT_EQ(utf8(m.cell(c, r).cp), want) << "row " << r << " col " << c;
      if (items[i].cells == 2) {
        bool joined = m.cell(c + 1, r).part == 2 && m.cell(c, r).part == 1;
        bool padded = m.cell(c + 1, r).cp == ' ' && m.cell(c, r).part == 0;
        ASSERT_TRUE(visible && items[i].cp != ' ' && items[i].columns == 2 ? joined : padded)
            << "row " << r << " col " << c;
      }
    }
  }
}

// Every visible glyph of the page has its colour and attributes in the
// model, and every blank without reverse or underline shows none of them.
void expect_pens(const TerminalModel& m, const uint16_t* code, const uint16_t* attr, GlyphStyle style) {
  for (int r = 0; r < 25; ++r) {
    DisplayItem items[80];
    int n = platform::decode_row(code + r * 80, style, items);
    for (int i = 0, c = 0; i < n && c < 80; c += items[i++].cells) {
      uint16_t a = attr[r * 80 + c];
      bool visible = a & 1, rev = visible && (a & 4), ul = visible && (a & 8);
      const auto& cell = m.cell(c, r);
      ASSERT_EQ(cell.bg, 0) << "row " << r << " col " << c;
      if (!visible || (items[i].cp == ' ' && !rev && !ul)) {
        ASSERT_FALSE(cell.rev || cell.ul) << "row " << r << " col " << c;
        continue;
      }
      int code3 = a >> 5;  // blue, red, green to red, green, blue, bright
      int fg = ((code3 >> 1) & 1) | ((code3 >> 2) & 1) << 1 | (code3 & 1) << 2;
      ASSERT_EQ(cell.fg, fg == 0 ? 0 : fg + 8) << "row " << r << " col " << c;
      ASSERT_EQ(cell.rev, rev) << "row " << r << " col " << c;
      ASSERT_EQ(cell.ul, ul) << "row " << r << " col " << c;
      ASSERT_EQ(cell.blink, bool(a & 2)) << "row " << r << " col " << c;
    }
  }
}

TEST_F(PresenterTest, EveryCellLandsInItsColumnOnNarrowAndWideTerminals) {
  draw_mixed_screen();
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    Presenter p(xterm(), style_for(wide), 80, 25);
    TerminalModel m(80, 25, wide);
    m.feed(frame(p));
    EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
    expect_in_columns(m, code, attr, style_for(wide), 25, 80);
  }
}

// Frames of random words, each drawn over the last: wide glyphs replaced
// by narrow ones and the other way round, halves overwritten, orphans.
TEST_F(PresenterTest, RandomFramesStayInTheirColumns) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    Presenter p(xterm(), style_for(wide), 80, 25);
    TerminalModel m(80, 25, wide);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 8) & 0xFFFF; };
    for (int f = 0; f < 40; ++f) {
      for (int k = 0; k < 300; ++k) {
        int cell = static_cast<int>(next() % 1999);
        uint32_t kind = next() % 4;
        uint16_t a = static_cast<uint16_t>(next() & 0xFF);
        if (kind == 0) {
          put_jis(cell % 80 == 79 ? cell - 1 : cell, 0, a, static_cast<uint16_t>(0x2121 + next() % 0x5E5E));
        } else {
          code[cell] = kind == 1 ? static_cast<uint16_t>(next() & 0xFF) : static_cast<uint16_t>(next());
          attr[cell] = a;
        }
      }
      m.feed(frame(p));
      ASSERT_TRUE(m.errors().empty()) << m.errors()[0] << " frame " << f;
      expect_in_columns(m, code, attr, style_for(wide), 25, 80);
      if (HasFatalFailure()) return;
    }
  }
}

// Frames of a few changes, as keys make them, drawn in whatever order is
// cheapest: from one to six runs of changed cells (every order weighed),
// up to forty (the nearest first) and more (row by row), in pens that
// differ, with the cursor shown somewhere or hidden. After each the
// terminal shows the page, glyphs and pens, and the cursor where it is.
TEST_F(PresenterTest, FramesOfAFewChangesShowThePage) {
  const uint16_t attrs[] = {0xE1, 0x41, 0xA9, 0xAD, 0xA5, 0xE3, 0xE0, 0x81};
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    SetUp();
    draw_mixed_screen();
    Presenter p(xterm(), style_for(wide), 80, 25);
    TerminalModel m(80, 25, wide);
    m.feed(frame(p));
    uint32_t seed = 2024;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 8) & 0xFFFF; };
    for (int f = 0; f < 300; ++f) {
      uint32_t changes = f % 3 == 0 ? next() % 60 : next() % 8;
      for (uint32_t k = 0; k < changes; ++k) {
        int cell = static_cast<int>(next() % 1999);
        uint16_t a = attrs[next() % std::size(attrs)];
        if (next() % 5 == 0) {
          put_jis(cell % 80 == 79 ? cell - 1 : cell, 0, a, static_cast<uint16_t>(0x3021 + next() % 0x20));
        } else {
          put(cell % 80, cell / 80, a, static_cast<uint16_t>(next() % 3 == 0 ? ' ' : 'A' + next() % 26));
        }
      }
      console.cursor_visible = next() % 4 != 0;
      console.cursor_row = static_cast<int>(next() % 25);
      console.cursor_col = static_cast<int>(next() % 80);
      m.feed(frame(p));
      ASSERT_TRUE(m.errors().empty()) << m.errors()[0] << " frame " << f;
      expect_in_columns(m, code, attr, style_for(wide), 25, 80);
      expect_pens(m, code, attr, style_for(wide));
      if (HasFatalFailure()) return;
      ASSERT_EQ(m.cursor_visible(), console.cursor_visible) << "frame " << f;
      if (console.cursor_visible) {
        ASSERT_EQ(m.cursor_row(), console.cursor_row) << "frame " << f;
        ASSERT_EQ(m.cursor_col(), console.cursor_col) << "frame " << f;
      }
    }
  }
}

// A key typed into the text editor: the letter at the cursor, the size
// count one up, the ruler's mark one on with the cursor.
TEST_F(PresenterTest, AKeysChangesGoInTheCheapestOrder) {
  put_text(62, 8, 0xA5, " 12");                       // the size count, reversed cyan
  for (int c = 48; c < 72; ++c) put(c, 9, 0xA9, '-');  // the ruler, underlined cyan
  put(55, 9, 0xAD, '-');                               // its mark over the cursor
  put_text(48, 11, 0xE1, "RUN.BAT");
  console.cursor_row = 11;
  console.cursor_col = 55;
  Presenter p(xterm(), style_for(false), 80, 25);
  TerminalModel m(80, 25, false);
  m.feed(frame(p));

  put(55, 11, 0xE1, 'x');
  put_text(62, 8, 0xA5, " 13");
  put(55, 9, 0xA9, '-');
  put(56, 9, 0xAD, '-');
  console.cursor_col = 56;
  std::string out = frame(p);
  m.feed(out);
  // Row by row this is 49 bytes: "\e[9;65H\e[7;96m3" "\n\e[9D\e[27;4m-\e[7m-"
  // "\n\n\b\b\e[27;24;97mx". From where the cursor is, with the pen that
  // the first frame left, the letter goes first and the count last.
  EXPECT_EQ(out, "x\x1b[2A\b\x1b[4;96m-\x1b[7m-\x1b[9;65H\x1b[24m3\n\n\n\x1b[9D") << testing::PrintToString(out);
  EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  expect_in_columns(m, code, attr, style_for(false), 25, 80);
  expect_pens(m, code, attr, style_for(false));
  EXPECT_EQ(m.cursor_row(), 11);
  EXPECT_EQ(m.cursor_col(), 56);
}

TEST_F(PresenterTest, WhatDidNotChangeCostsNothing) {
  draw_mixed_screen();
  Presenter p(xterm(), style_for(false), 80, 25);
  EXPECT_GT(frame(p).size(), 0u);
  EXPECT_EQ(frame(p), "");  // unchanged screen

  // A 60-cell field drawn again with the same text.
  std::string field = "A:\\ZORVA\\MENU\\MAIN.MNU";
  field.resize(60, '_');
  put_text(10, 23, 0xC1, field.c_str());
  frame(p);
  put_text(10, 23, 0xC1, field.c_str());
  EXPECT_EQ(frame(p), "");

  // The whole page copied back after a window covered part of it.
  uint16_t saved_code[2000], saved_attr[2000];
  std::memcpy(saved_code, code, sizeof code);
  std::memcpy(saved_attr, attr, sizeof attr);
  for (int r = 5; r < 15; ++r) put_text(20, r, 0xE5, "  a window over the page  ");
  EXPECT_GT(frame(p).size(), 0u);
  std::memcpy(code, saved_code, sizeof code);
  std::memcpy(attr, saved_attr, sizeof attr);
  frame(p);
  std::memcpy(code, saved_code, sizeof code);
  EXPECT_EQ(frame(p), "");
}

TEST_F(PresenterTest, OneChangedCellSendsAMoveAndTheGlyph) {
  console.cursor_visible = false;
  Presenter p(xterm(), style_for(false), 80, 25);
  TerminalModel m(80, 25, false);
  m.feed(frame(p));
  put(40, 12, 0xE1, 'X');
  std::string out = frame(p);
  m.feed(out);
  EXPECT_EQ(m.row_text(12).substr(40, 1), "X");
  EXPECT_LE(out.size(), 16u) << testing::PrintToString(out);  // move, colour, glyph
  put(41, 12, 0xE1, 'Y');  // right after the last one: no move needed
  out = frame(p);
  m.feed(out);
  EXPECT_EQ(m.row_text(12).substr(40, 2), "XY");
  EXPECT_EQ(out, "Y");
  put(44, 12, 0xE1, 'Z');  // two blanks between: written again rather than a move
  out = frame(p);
  m.feed(out);
  EXPECT_EQ(m.row_text(12).substr(40, 5), "XY  Z");
  EXPECT_EQ(out, "  Z");
}

TEST_F(PresenterTest, NoControlByteOfACellReachesTheTerminal) {
  for (int c = 0; c < 2000; ++c) {
    code[c] = static_cast<uint16_t>(c % 256);
    attr[c] = static_cast<uint16_t>((c / 256) * 37 % 256);
  }
  code[1990] = 0x1B5B;  // a JIS-looking word with ESC [ in it
  code[1991] = 0x1BDB;
  for (bool wide : {false, true}) {
    Presenter p(xterm(), style_for(wide), 80, 25);
    std::string out = frame(p);
    for (size_t i = 0; i < out.size(); ++i) {
      uint8_t b = static_cast<uint8_t>(out[i]);
      bool move = b == '\b' || b == '\n' || b == '\r';  // the terminal's own cursor moves
      ASSERT_TRUE(b >= 0x20 || b == 0x1B || move) << "control byte " << int(b) << " at " << i;
      bool c1 = b == 0xC2 && i + 1 < out.size() && static_cast<uint8_t>(out[i + 1]) < 0xA0;
      ASSERT_FALSE(c1) << "C1 control at " << i;
    }
    TerminalModel m(80, 25, wide);
    m.feed(out);
    EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
    expect_in_columns(m, code, attr, style_for(wide), 25, 80);  // a move byte in place of a glyph misses one
  }
}

TEST_F(PresenterTest, ColoursAndAttributes) {
  struct Case {
    uint16_t attr;
    int fg;  // bright colours: the terminal has 256
    bool rev, ul, blink, shown;
  } cases[] = {
      {0xE1, 15, false, false, false, true}, {0x41, 9, false, false, false, true},   // white, red
      {0x81, 10, false, false, false, true}, {0x21, 12, false, false, false, true},  // green, blue
      {0xC1, 11, false, false, false, true}, {0xA1, 14, false, false, false, true},  // yellow, cyan
      {0x61, 13, false, false, false, true}, {0x01, 0, false, false, false, true},   // magenta, black
      {0xC5, 11, true, false, false, true},  {0xE9, 15, false, true, false, true},   // reverse, underline
      {0xE3, 15, false, false, true, true},  {0x4F, 9, true, true, true, true},      // blink, all
      {0xE0, 0, false, false, false, false}, {0xE4, 0, false, false, false, false},  // invisible
  };
  int col = 0;
  for (const auto& c : cases) put(col++, 3, c.attr, 'A');
  Presenter p(xterm(), style_for(false), 80, 25);
  TerminalModel m(80, 25, false);
  m.feed(frame(p));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& want = cases[i];
    const auto& cell = m.cell(static_cast<int>(i), 3);
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << want.attr);
    EXPECT_EQ(cell.bg, 0);
    EXPECT_EQ(cell.cp, want.shown ? U'A' : U' ');
    if (!want.shown) continue;
    EXPECT_EQ(cell.fg, want.fg);
    EXPECT_EQ(cell.rev, want.rev);
    EXPECT_EQ(cell.ul, want.ul);
    EXPECT_EQ(cell.blink, want.blink);
  }
}

// The pen from one glyph to the next: an attribute that goes off is turned
// off alone where that is shorter than resetting everything (xterm: exit
// underline, exit standout, which is reverse there); blink has no such
// sequence. The plain SGR sequences of one change go out as one.
TEST_F(PresenterTest, AttributesGoOffByTheShortestSequence) {
  const std::string reset = "\x1b(B\x1b[m";  // not a plain SGR: nothing is joined to it
  struct Case {
    uint16_t from, to;
    std::string pen;  // what is sent between the two glyphs
  } cases[] = {
      {0xA9, 0xA1, "\x1b[24m"},                    // underline off
      {0xAD, 0xA9, "\x1b[27m"},                    // reverse off, underline stays
      {0xA5, 0xE1, "\x1b[27;97m"},                 // reverse off, another colour
      {0xAD, 0xE1, "\x1b[27;24;97m"},              // both off: still shorter than a reset
      {0xA1, 0xAD, "\x1b[7;4m"},                   // on: nothing goes off
      {0xE3, 0xE1, reset + "\x1b[40;97m"},          // blink off: only a reset does it
      {0xE3, 0xED, reset + "\x1b[40;7;4;97m"},      // and what stays on is set again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from << " to " << c.to);
    SetUp();
    console.cursor_visible = false;  // the cursor stays after the glyph
    put(10, 5, c.from, 'A');
    Presenter p(xterm(), style_for(false), 80, 25);
    TerminalModel m(80, 25, false);
    m.feed(frame(p));
    put(10, 5, c.from, 'C');  // so that the pen and the cursor are A's again, just after it
    m.feed(frame(p));
    put(11, 5, c.to, 'B');
    std::string second = frame(p);
    EXPECT_EQ(second, c.pen + "B");
    m.feed(second);
    EXPECT_TRUE(m.errors().empty());
    const auto& cell = m.cell(11, 5);
    EXPECT_EQ(cell.rev, (c.to & 0x04) != 0);
    EXPECT_EQ(cell.ul, (c.to & 0x08) != 0);
    EXPECT_EQ(cell.blink, (c.to & 0x02) != 0);
    EXPECT_EQ(cell.bg, 0);
  }
}

TEST_F(PresenterTest, CursorFollowsTheConsole) {
  Presenter p(xterm(), style_for(false), 80, 25);
  TerminalModel m(80, 25, false);
  console.cursor_col = 10;
  console.cursor_row = 5;
  m.feed(frame(p));
  EXPECT_TRUE(m.cursor_visible());
  EXPECT_EQ(m.cursor_row(), 5);
  EXPECT_EQ(m.cursor_col(), 10);
  put_text(0, 0, 0xE1, "moved away");
  m.feed(frame(p));
  EXPECT_EQ(m.cursor_row(), 5);
  EXPECT_EQ(m.cursor_col(), 10);
  console.cursor_visible = false;
  m.feed(frame(p));
  EXPECT_FALSE(m.cursor_visible());
  EXPECT_EQ(frame(p), "");
  console.cursor_visible = true;
  console.cursor_col = 79;
  console.cursor_row = 24;
  m.feed(frame(p));
  EXPECT_TRUE(m.cursor_visible());
  EXPECT_EQ(m.cursor_row(), 24);
  EXPECT_EQ(m.cursor_col(), 79);
}

TEST_F(PresenterTest, SmallTerminalShowsWhatFitsAndSaysSo) {
  draw_mixed_screen();
  put_jis(59, 0, 0xE1, 0x3021);  // a kanji cut by the right edge
  Presenter p(xterm(), style_for(false), 80, 25);
  frame(p);
  p.resize(60, 20);
  TerminalModel m(60, 20, false);  // the terminal after the resize
  m.feed(frame(p));
  EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  expect_in_columns(m, code, attr, style_for(false), 19, 60);
  EXPECT_EQ(m.cell(59, 0).cp, U' ');
  std::string message = "ZORVA needs 80x25; this terminal is 60x20";
  EXPECT_EQ(m.row_text(19), message + std::string(60 - message.size(), ' '));
  EXPECT_TRUE(m.cell(0, 19).rev);
  EXPECT_TRUE(m.cell(59, 19).rev);

  p.resize(80, 25);
  m.resize(80, 25);
  m.feed(frame(p));
  EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  expect_in_columns(m, code, attr, style_for(false), 25, 80);

  p.resize(20, 1);  // room for the message only
  m.resize(20, 1);
  m.feed(frame(p));
  EXPECT_EQ(m.row_text(0), message.substr(0, 20));
}

TEST_F(PresenterTest, RedrawAllRepaintsAScreenSomeoneElseUsed) {
  draw_mixed_screen();
  Presenter p(xterm(), style_for(false), 80, 25);
  TerminalModel m(80, 25, false);
  m.feed(frame(p));
  m.feed("\x1b[H\x1b[2Jshell output");  // the shell escape used the screen
  p.redraw_all();
  m.feed(frame(p));
  EXPECT_TRUE(m.errors().empty()) << m.errors()[0];
  expect_in_columns(m, code, attr, style_for(false), 25, 80);
}

}  // namespace
