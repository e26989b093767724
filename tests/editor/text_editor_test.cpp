// The text editor on the command editor's window: the layout as a picture
// and its attributes, every key, both scroll directions, the size count, the
// line clipboard between calls, and the caller's lines after the exit key
// and after ESC.
#include "editor/text_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/text_buffer.h"
#include "sjis/literal.h"
#include "terminal/dos_console.h"
#include "terminal/headless.h"
#include "terminal/text_vram.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/screen_picture.h"
#include "ui/window.h"

namespace {

using editor_test::Config;
using editor_test::EditorTest;
using editor_test::keys;
using editor_test::Lines;
using test::picture;
namespace headless = platform::headless;

std::string a(int n) { return std::string(n, 'a'); }
std::string b(int n) { return std::string(n, 'b'); }

// Lines whose size count is exactly 496: three of 126 bytes and one of 115.
std::vector<std::string> at_maximum() { return {a(126), a(126), a(126), a(115)}; }
// Fifty lines, the last one not empty.
std::vector<std::string> full_list() {
  // The size count of this text is small, 5 + 1 + 1 = 7, so a refusal comes from the last line
  // being taken and not from the maximum.
  std::vector<std::string> l(50, "");
  l[0] = "first";
  l[49] = "z";
  return l;
}

// The codes and the attributes of the visible cells in one list, so that comparing two of them
// finds a change of colour as well as one of text.
std::vector<uint16_t> screen_words() {
  const platform::TextVram& v = platform::text_vram();
  std::vector<uint16_t> words(v.code[0], v.code[0] + platform::kVisibleCells);
  words.insert(words.end(), v.attr[0], v.attr[0] + platform::kVisibleCells);
  return words;
}

struct Cursor {
  // No screen position has these values, so a test whose step never ran does not pass by accident.
  int col = -1, row = -1;
  bool operator==(const Cursor&) const = default;
};
Cursor console_cursor() { return {platform::console_state().cursor_col, platform::console_state().cursor_row}; }

class TextEditor : public EditorTest {};

TEST_F(TextEditor, Layout) {
  Lines lines({"CD \\TOOLS", "RUN.BAT"});
  std::string shown;
  // The picture is one cell larger than the window on each side. The letters of the background
  // around the edge show that nothing is drawn outside the window.
  then([&] { shown = picture(6, 7, 73, 21); });
  then("<ESC>");
  // Queued steps have not touched the screen yet, so this is the state before the editor opens.
  auto before = screen_words();
  EXPECT_EQ(run(lines), 0);
  EXPECT_EQ(shown,
            "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh\n"
            "i         　　　　　　コマンド・エディタ  ［挿入］  SIZE[ 17/496]  i\n"
            "j LINE----+----1----+----2----+----3----+----4----+----5----+----6 j\n"
            "k 001│CD \\TOOLS                                                    k\n"
            "l 002│RUN.BAT                                                      l\n"
            "m 003│                                                             m\n"
            "n 004│                                                             n\n"
            "o 005│                                                             o\n"
            "p 006│                                                             p\n"
            "q 007│                                                             q\n"
            "r 008│                                                             r\n"
            "s 009│                                                             s\n"
            "t 010│                                                             t\n"
            "u   ESC：中断　F1：ﾌｧｨﾙ　F7：削除　F8：保存　F9：複写　F10：終了   u\n"
            "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv\n");
  EXPECT_EQ(screen_words(), before);  // the window gave the screen back
  EXPECT_EQ(editor::text_buffer_table().in_use_count, 0);
}

// The expected values are the window's colour 0x41 with bits added: 0x04 for the frame, the marks
// and the current line number, 0x08 for the ruler, and both, 0x4D, for the ruler cell above the
// cursor. The text area has a colour of its own.
TEST_F(TextEditor, LayoutAttributes) {
  Lines lines({"CD \\TOOLS"});
  bool cursor_visible = false;
  Cursor cursor;
  struct Cell {
    const char* what;
    int col, row;
    uint8_t attr;
  } cells[] = {
      {"frame", 7, 12, 0x45},          {"title", 16, 8, 0x45},       {"mode mark", 50, 8, 0x45},
      {"size mark", 60, 8, 0x45},      {"help", 12, 20, 0x45},       {"LINE", 8, 9, 0x49},
      {"ruler", 13, 9, 0x49},          {"ruler over the cursor", 12, 9, 0x4D},
      {"current line number", 8, 10, 0x45}, {"other line number", 8, 11, 0x41},
      {"rule column", 11, 10, 0x41},   {"text", 12, 10, 0xE1},       {"empty text", 30, 15, 0xE1},
  };
  uint8_t seen[std::size(cells)] = {};
  then([&] {
    // Read inside a step, because the window and its attributes are gone when run returns.
    for (size_t i = 0; i < std::size(cells); ++i) seen[i] = headless::attribute_at(cells[i].col, cells[i].row);
    cursor_visible = platform::console_state().cursor_visible;
    cursor = console_cursor();
  });
  then("<ESC>");
  // Hides the cursor beforehand, so that finding it visible in the step shows that the editor
  // turned it on.
  platform::console_write("\x1b[>5h");
  EXPECT_EQ(run(lines), 0);
  for (size_t i = 0; i < std::size(cells); ++i) EXPECT_EQ(seen[i], cells[i].attr) << cells[i].what;
  EXPECT_TRUE(cursor_visible);
  // The text starts 5 columns right of the window's left edge and 2 rows below its top: 7 + 5 = 12
  // and 8 + 2 = 10.
  EXPECT_EQ(cursor, (Cursor{12, 10}));
}

TEST_F(TextEditor, HighlightsFollowTheCursor) {
  Lines lines({"abc", "def"});
  uint8_t label1 = 0, label2 = 0, ruler0 = 0, ruler2 = 0;
  // The cursor ends on the second line at column 2, which is screen cell (14, 11). The highlights
  // must appear there and also leave row 10 and column 12, where they started.
  then("<DN><R><R>");
  then([&] {
    label1 = headless::attribute_at(8, 10);
    label2 = headless::attribute_at(8, 11);
    ruler0 = headless::attribute_at(12, 9);
    ruler2 = headless::attribute_at(14, 9);
  });
  then("<ESC>");
  run(lines);
  EXPECT_EQ(label1, 0x41);
  EXPECT_EQ(label2, 0x45);
  EXPECT_EQ(ruler0, 0x49);
  EXPECT_EQ(ruler2, 0x4D);
}

TEST_F(TextEditor, Keys) {
  // Each case types a script into fresh lines and leaves with F10, so after is what the caller
  // gets back. Cases that paste with F9 cut or copy a line first, because the clipboard may still
  // hold a line from an earlier case.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* script;
    std::vector<std::string> after;
    // A screen position, with the text in columns 12 to 71. A cursor further right scrolls the
    // view and stays at 71: column 100 after a line of 100 bytes, and column 125 on a full line,
    // where the cursor rests on the last byte.
    Cursor cursor;
    // A refusal because of the maximum or a filled last line beeps once. A character that does not
    // fit into a full line is dropped in silence.
    int beeps;
  } cases[] = {
      {"typing into an empty text", {}, "abc", {"abc"}, {15, 10}, 0},
      {"a full line takes nothing in insert mode", {a(126)}, "<SR>x", {a(126)}, {71, 10}, 0},
      {"DEL at the end joins what fits", {a(100), b(60)}, "<SR><DEL>", {a(100) + b(26), b(34)}, {71, 10}, 0},
      {"Enter splits at the cursor", {"abcdef"}, "<R><R><RET>", {"ab", "cdef"}, {14, 11}, 0},
      {"Enter with a full last line", full_list(), "<RET>", full_list(), {12, 10}, 1},
      {"Enter passes the maximum", at_maximum(), "<R><RET>", {"a", a(125), a(126), a(126), a(115)}, {13, 11}, 0},
      {"typing at the maximum", at_maximum(), "<DN><DN><DN>x", at_maximum(), {12, 13}, 1},
      {"typing into an empty line at 495", {a(126), a(126), a(126), a(114)}, "<DN><DN><DN><DN>x",
       {a(126), a(126), a(126), a(114)}, {12, 14}, 1},
      {"left at column 0 goes to the end of the line above", {"l1", "l2", "l3", "line4", "l5"},
       "<DN><DN><DN><DN><L>", {"l1", "l2", "l3", "line4", "l5"}, {17, 13}, 0},
      {"right at the end goes to the next line", {"l1", "l2", "l3", "line4", "l5"}, "<DN><DN><DN><SR><R>",
       {"l1", "l2", "l3", "line4", "l5"}, {12, 14}, 0},
      {"right at the last column of a full line", {a(126), "x"}, "<SR><R>", {a(126), "x"}, {12, 11}, 0},
      {"cursor keys stop at the first line and column", {"ab"}, "<U><L>", {"ab"}, {12, 10}, 0},
      {"SHIFT and the cursor keys", {"abcdef"}, "<SR><L><SL><R>", {"abcdef"}, {13, 10}, 0},
      {"down keeps the column as far as the line is long", {"abcdef", "ab", "abcdef"}, "<SR><DN><DN>",
       {"abcdef", "ab", "abcdef"}, {14, 12}, 0},
      {"down onto a kanji lands on its first byte", {"abc", "日本"_sj}, "<R><DN>x", {"abc", "x日本"_sj},
       {13, 11}, 0},
      {"overwrite", {"abc"}, "<INS>xy", {"xyc"}, {14, 10}, 0},
      {"overwrite at the end appends", {"ab"}, "<INS><SR>cd", {"abcd"}, {16, 10}, 0},
      {"overwrite of a kanji's first byte leaves a blank", {"日本"_sj}, "<INS>x", {"x 本"_sj}, {13, 10}, 0},
      {"a kanji over a letter and half a kanji", {"a日"_sj}, "<INS>本", {"本 "_sj}, {14, 10}, 0},
      {"a kanji is typed and passed over whole", {"ab"}, "<R>日本<L>", {"a日本b"_sj}, {15, 10}, 0},
      {"DEL takes both bytes of a kanji", {"日本"_sj}, "<DEL>", {"本"_sj}, {12, 10}, 0},
      {"a kanji that does not fit is not typed", {a(125)}, "<SR>日", {a(125)}, {71, 10}, 0},
      {"typing into the last column goes on below", {a(125), "b"}, "<SR>xy", {a(125) + "x", "yb"}, {13, 11}, 0},
      {"a kanji into the last two columns", {a(124)}, "<SR>日x", {a(124) + "日"_sj, "x"}, {13, 11}, 0},
      {"DEL on an empty line deletes it", {"a", "", "b"}, "<DN><DEL>", {"a", "b"}, {12, 11}, 0},
      {"DEL inside the text", {"abc"}, "<R><DEL>", {"ac"}, {13, 10}, 0},
      {"f7 cuts the line", {"a", "b", "c"}, "<DN><F7>", {"a", "c"}, {12, 11}, 0},
      {"f8 and f9 duplicate the line above itself", {"a", "b"}, "<DN><F8><F9>", {"a", "b", "b"}, {12, 11}, 0},
      {"f7 and f9 move a line", {"a", "b", "c"}, "<F7><DN><F9>", {"b", "a", "c"}, {12, 11}, 0},
      {"f9 with a full last line", full_list(), "<F8><F9>", full_list(), {12, 10}, 1},
      {"f9 past the maximum", at_maximum(), "<F8><F9>", at_maximum(), {12, 10}, 1},
      {"keys without a use are ignored", {"ab"}, "<F2><F3><HOME><CLR><TAB><F6>", {"ab"}, {12, 10}, 0},
  };
  for (const Case& c : cases) {
    reset();
    Lines lines(c.lines);
    Cursor cursor;
    then(c.script);
    // A separate step, so that the cursor is read after the script's keys have been handled and
    // before the exit key closes the window.
    then([&] {
      cursor = console_cursor();
      keys("<F10>");
    });
    EXPECT_EQ(run(lines), 0) << c.what;
    EXPECT_EQ(lines.filled(), c.after) << c.what;
    EXPECT_EQ(cursor, c.cursor) << c.what << ": " << cursor.col << "," << cursor.row;
    EXPECT_EQ(headless::beep_count(), c.beeps) << c.what;
  }
}

TEST_F(TextEditor, SizeCountAndModeMark) {
  Lines lines;
  std::vector<std::string> marks;
  // Columns 48 to 70 of the title row, which hold the mode mark and the size mark.
  auto mark = [&] { marks.push_back(picture(48, 8, 70, 8)); };
  then(mark);
  then("a");
  then(mark);
  then("<DN>b");
  then(mark);
  then("<INS>");
  then(mark);
  // Takes the a out of the first line, so only the b below it is left. The count falls from 3 to 1
  // and not to 2, since an empty line adds no separator either.
  then("<U><SL><DEL>");
  then(mark);
  then("<ESC>");
  run(lines);
  EXPECT_EQ(marks, (std::vector<std::string>{
                       "［挿入］  SIZE[  0/496]\n",
                       "［挿入］  SIZE[  1/496]\n",
                       "［挿入］  SIZE[  3/496]\n",  // a second line adds its byte and a separator
                       "［上書］  SIZE[  3/496]\n",
                       "［上書］  SIZE[  1/496]\n",
                   }));
}

// The four lines have 126 * 3 + 115 = 493 bytes and 3 separators, which makes 496. Splitting the
// first line keeps the bytes but adds a fourth separator, so the count may reach 497, although
// typing a character at 496 is refused.
TEST_F(TextEditor, EnterIsNotHeldBackByTheMaximum) {
  Lines lines(at_maximum());
  std::vector<std::string> marks;
  then([&] { marks.push_back(picture(58, 8, 70, 8)); });
  then("<R><RET>");
  then([&] { marks.push_back(picture(58, 8, 70, 8)); });
  then("<F10>");
  run(lines);
  EXPECT_EQ(marks, (std::vector<std::string>{"SIZE[496/496]\n", "SIZE[497/496]\n"}));
}

TEST_F(TextEditor, SizeMarkHasTheMaximumsDigits) {
  Lines lines({"abc"});
  std::string mark;
  // The picture starts two columns further left than for a maximum of 496. The count is padded to
  // the four digits of 1000, and the mark still ends in column 70.
  then([&] { mark = picture(56, 8, 70, 8); });
  then("<ESC>");
  Config c;
  c.max_size = 1000;
  run(lines, c);
  EXPECT_EQ(mark, "SIZE[   3/1000]\n");
}

// Columns 8-19 of the text rows: numbers from `first` (counted from 1),
// each line showing "line N".
std::string view_from(int first) {
  // Ten rows are built whatever first is, so it may be at most 41 for a text of fifty lines.
  std::string out;
  for (int n = first; n < first + 10; ++n) {
    char row[32];
    // Three digits, the rule and 8 columns of text make up the 12 columns of the picture. The
    // number is padded to two places, so rows below 10 have the same width as the others.
    std::snprintf(row, sizeof row, "%03d│line %-2d \n", n, n);
    out += row;
  }
  return out;
}

TEST_F(TextEditor, RollUpAndDown) {
  std::vector<std::string> text;
  for (int n = 1; n <= 50; ++n) text.push_back("line " + std::to_string(n));
  Lines lines(text);
  struct Seen {
    std::string view;
    Cursor cursor;
    // Collected over all ten rows, so that a highlight left behind on an old row is found too.
    std::vector<int> reversed_numbers;  // rows
  };
  std::vector<Seen> seen;
  auto look = [&] {
    Seen now{picture(8, 10, 19, 19), console_cursor(), {}};
    for (int row = 10; row <= 19; ++row) {
      if (headless::attribute_at(8, row) == 0x45) now.reversed_numbers.push_back(row);
    }
    seen.push_back(now);
  };
  std::string downs;
  for (int i = 0; i < 45; ++i) downs += "<DN>";
  then(downs);
  then(look);
  // ROLL UP moves the view and the cursor by ten lines, each held at its own end: the view would
  // go from 37 to 47 but stops at 41, and the cursor would go from 46 to 56 but stops at 50.
  then("<RU>");
  then(look);
  then("<RU>");
  then(look);
  then("<RD>");
  then(look);
  then("<RD><RD><RD><RD>");
  then(look);
  then("<RU>");
  then(look);
  then("<ESC>");
  run(lines);
  // An assertion that ends the test, because the loop below uses the index into seen for expected
  // as well.
  ASSERT_EQ(seen.size(), 6u);
  struct Expected {
    int first;  // the first line shown
    int row;    // the cursor's screen row
  } expected[] = {
      {37, 19},  // line 46
      {41, 19},  // ROLL UP: line 50, the view at the end
      {41, 19},  // nothing further
      {31, 19},  // ROLL DOWN: line 40
      {1, 10},   // down to the top: line 1
      {11, 10},  // ROLL UP from the top: line 11
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].view, view_from(expected[i].first)) << i;
    EXPECT_EQ(seen[i].cursor, (Cursor{12, expected[i].row})) << i;
    EXPECT_EQ(seen[i].reversed_numbers, std::vector<int>{expected[i].row}) << i;
  }
}

TEST_F(TextEditor, ScrollsSideways) {
  std::string digits;
  // The digit is the column modulo 10, so the picture shows how far the view has moved.
  for (int i = 0; i < 126; ++i) digits += static_cast<char>('0' + i % 10);
  Lines lines({digits, "short"});
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(picture(12, 9, 71, 11)); };
  std::string rights;
  // 60 steps put the cursor on column 60, one more than the 60 columns from 0 to 59 can show, so
  // the view moves by one and the second line appears as "hort".
  for (int i = 0; i < 60; ++i) rights += "<R>";
  then(rights);
  then(look);
  // The end of a full line is its last column, 125, so the view starts at 125 - 59 = 66. The short
  // line has nothing that far right and its row is blank.
  then("<SR>");
  then(look);
  then("<SL>");
  then(look);
  then("<ESC>");
  run(lines);
  std::string ruler;
  // The ruler has 16 blocks of ten columns, enough for the widest line. Each block ends in the
  // last digit of its number, and blocks after the tenth use equals signs, so 110 does not look
  // like 10.
  for (int tens = 1; tens <= 16; ++tens) ruler += std::string(tens <= 10 ? "----+----" : "====+====") + char('0' + tens % 10);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], ruler.substr(1, 60) + "\n" + digits.substr(1, 60) + "\n" + "hort" + std::string(56, ' ') + "\n");
  EXPECT_EQ(seen[1], ruler.substr(66, 60) + "\n" + digits.substr(66, 60) + "\n" + std::string(60, ' ') + "\n");
  EXPECT_EQ(seen[2], ruler.substr(0, 60) + "\n" + digits.substr(0, 60) + "\n" + "short" + std::string(55, ' ') + "\n");
  // Column 69 ends the seventh block, which ties the scrolled ruler to a position that does not
  // depend on the loop above.
  EXPECT_EQ(ruler.substr(66, 4), "---7");
}

TEST_F(TextEditor, FewerLinesThanRowsAndTheWidestLines) {
  std::string wide;
  for (int i = 0; i < 160; ++i) wide += static_cast<char>('A' + i % 26);
  Lines lines({wide.substr(0, 126), "two"});  // 126 bytes: the Lines holder's room
  // 161 zero bytes with 160 of them filled, so the line is full and still has its terminator.
  std::vector<char> line0(161, 0);
  std::memcpy(line0.data(), wide.data(), 160);
  std::vector<char> line1(161, 0), line2(161, 0);
  std::strcpy(line1.data(), "two");
  // The editor reads as many pointers as the line count says, so these three have to match the
  // count of 3 set below.
  char* const caller[] = {line0.data(), line1.data(), line2.data()};
  std::string shown;
  then("<SR>");
  // Taken after the key for the end of the line, so the view is already scrolled as far as it
  // goes.
  then([&] { shown = picture(0, 0, 79, 5); });
  then("x<F10>");  // a full line takes nothing
  Config c;
  c.width = 160;
  c.lines = 3;
  c.left = 0;
  c.top = 0;
  c.right = 79;
  c.bottom = 24;
  EXPECT_EQ(run(caller, c), 0);
  // 74 text columns: the cursor at column 159 shows columns 86-159.
  EXPECT_EQ(shown.substr(0, shown.find('\n') + 1),
            std::string(23, ' ') + "　　　　　　コマンド・エディタ  ［挿入］  SIZE[164/496]  \n");
  // The letter of the background in the top left cell, which the window had covered.
  EXPECT_EQ(picture(0, 0, 0, 0), "a\n");  // the screen is back
  std::istringstream rows(shown);
  std::string row;
  std::getline(rows, row);
  // The first getline passes over the title row, which is compared above, and this one reads the
  // ruler.
  std::getline(rows, row);
  EXPECT_EQ(row, " LINE---9----+----0====+====1====+====2====+====3====+====4====+====5====+====6 ") << "ruler";
  std::getline(rows, row);
  EXPECT_EQ(row, " 001│" + wide.substr(86, 74) + " ");
  std::getline(rows, row);
  EXPECT_EQ(row, " 002│" + std::string(74, ' ') + " ");
  std::getline(rows, row);
  EXPECT_EQ(row, " 003│" + std::string(74, ' ') + " ");
  std::getline(rows, row);
  // The text ends after three lines, but the window has more rows. They keep the rule column and
  // show no number.
  EXPECT_EQ(row, "    │" + std::string(74, ' ') + " ") << "no number past the last line";
  // The x was not taken, and the exit key gave back all 160 bytes.
  EXPECT_EQ(std::string(line0.data()), wide);
}

TEST_F(TextEditor, EscLeavesTheCallersLinesExact) {
  Lines lines;
  // The lines after the fifth stay without a NUL, so the editor has to stop at the width when it
  // reads them.
  for (auto& l : lines.text) std::memset(l, 'Q', sizeof l);  // bytes after each text too
  for (int i = 0; i < 5; ++i) std::snprintf(lines.text[i], 8, "line %d", i);
  // The copied pointers still lead into lines, so only the text of this copy may be used for the
  // comparison.
  Lines before = lines;
  // Typing, splitting, deleting, cutting, pasting, overwriting and scrolling all have to work on a
  // copy of the text for the caller's bytes to stay the same.
  then("typed<RET><DEL><F7><F9><DN><DN><INS>zz<RU>x<F8><F9>");
  then("<ESC>");
  EXPECT_EQ(run(lines), 0);
  // Compares whole lines with the bytes behind their terminators, which a comparison as strings
  // would miss.
  EXPECT_EQ(std::memcmp(lines.text, before.text, sizeof lines.text), 0);
}

TEST_F(TextEditor, ExitKeyGivesTheLinesBack) {
  Lines lines({"one", "two"});
  // The exit key set below is the code of F3. F10 has to be ignored, and the rest of the script
  // still reaches the text.
  then("<F10>x<DN><SR>!<F3>");  // f10 is not the exit key here
  Config c;
  c.exit_key = 'U';
  EXPECT_EQ(run(lines, c), 0);
  EXPECT_EQ(lines.filled(), (std::vector<std::string>{"xone", "two!"}));
  // A line that was empty comes back empty, with its NUL in the first byte.
  EXPECT_EQ(lines.text[2][0], 0);
}

TEST_F(TextEditor, CallersLinesAreReadAndWrittenWithinTheirRoom) {
  // Each line exactly width + 1 bytes on the heap, the first without a NUL.
  std::vector<std::unique_ptr<char[]>> held;
  std::vector<char*> ptr;
  for (int i = 0; i < 50; ++i) {
    // Each line is a heap block of its own, so a memory checker notices an access even one byte
    // past its end.
    held.emplace_back(new char[127]());
    ptr.push_back(held.back().get());
  }
  // Fills all 127 bytes. The editor may take only 126 of them as text, and on the way back it has
  // to put a NUL into the last one, which the comparison with 126 characters below relies on.
  std::memset(ptr[0], 'x', 127);
  std::strcpy(ptr[1], "y");
  then("<DN><SR>z<F10>");
  EXPECT_EQ(run(ptr.data()), 0);
  EXPECT_EQ(std::string(ptr[0]), std::string(126, 'x'));
  EXPECT_EQ(std::string(ptr[1]), "yz");
}

TEST_F(TextEditor, RefusesWhatItCannotShow) {
  struct Case {
    const char* what;
    // Each case changes one value of a configuration that otherwise works. With the bottom at top
    // + 2, the title, the ruler and the help use up the rows; with the right edge at left + 5, the
    // frame stands where the text would begin.
    Config config;
    // The editor's own limits give its own code, while a window off the screen is refused by the
    // window call, whose code is passed on.
    int result;
  } cases[] = {
      {"a width above 160", [] { Config c; c.width = 161; return c; }(), editor::kEditorTooLarge},
      {"no width", [] { Config c; c.width = 0; return c; }(), editor::kEditorTooLarge},
      {"more than 50 lines", [] { Config c; c.lines = 51; return c; }(), editor::kEditorTooLarge},
      {"no lines", [] { Config c; c.lines = 0; return c; }(), editor::kEditorTooLarge},
      {"no text row", [] { Config c; c.bottom = c.top + 2; return c; }(), editor::kEditorTooLarge},
      {"no text column", [] { Config c; c.right = c.left + 5; return c; }(), editor::kEditorTooLarge},
      {"a window off the screen", [] { Config c; c.right = 80; return c; }(), ui::kBadPosition},
  };
  Lines lines({"keep"});
  auto before = screen_words();
  for (const Case& c : cases) {
    // No steps are queued, since a refused call has to return before it waits for a key.
    EXPECT_EQ(run(lines, c.config), c.result) << c.what;
    EXPECT_EQ(screen_words(), before) << c.what;
    EXPECT_EQ(editor::text_buffer_table().in_use_count, 0) << c.what;
  }
  EXPECT_EQ(lines.filled(), std::vector<std::string>{"keep"});
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(TextEditor, WithoutABufferOrAWindow) {
  Lines lines({"keep"});
  auto before = screen_words();
  int taken[editor::kTextBufferCount];
  // Takes every slot, so the editor finds none free for its own buffer.
  for (int& n : taken) n = editor::create_text_buffer(10, 10);
  EXPECT_EQ(run(lines), editor::kEditorNoBuffer);
  for (int n : taken) editor::free_text_buffer(n);
  // There are slots again, but the second allocation fails. The caller gets the same code as for a
  // full table.
  test::fail_allocations_after(1);  // the codes block, not the attributes
  EXPECT_EQ(run(lines), editor::kEditorNoBuffer);
  test::allow_allocations();
  EXPECT_EQ(screen_words(), before);
  for (int i = 0; i < ui::kWindowCount; ++i) ui::win_open(0, 0, 0, 3, 3, 0xE1, "");
  // The windows just opened have changed the screen, so the state to compare with is taken again.
  before = screen_words();
  EXPECT_EQ(run(lines), ui::kAllWindowsInUse);
  EXPECT_EQ(screen_words(), before);
  // A buffer the editor may have made before the window was refused has to be given back.
  EXPECT_EQ(editor::text_buffer_table().in_use_count, 0);
  EXPECT_EQ(lines.filled(), std::vector<std::string>{"keep"});
}

TEST_F(TextEditor, ClipboardLastsFromCallToCall) {
  Lines first({"kept line", "other"});
  // F8 copies the first line, and ESC then drops the edits. The clipboard is not part of what ESC
  // takes back.
  then("<F8><DN>x<ESC>");
  run(first);
  Lines second({"a"});
  // The cursor is on the empty second line, so the pasted line goes in there, below the a.
  then("<DN><F9><F10>");
  run(second);
  EXPECT_EQ(second.filled(), (std::vector<std::string>{"a", "kept line"}));
  Lines third({"b"});
  // Pasting again in a third call shows that a paste does not empty the clipboard. On the first
  // line, the pasted line goes above the b.
  then("<F9><F10>");
  run(third);
  EXPECT_EQ(third.filled(), (std::vector<std::string>{"kept line", "b"}));
}

// In a process of its own, where nothing has filled the clipboard yet.
TEST_F(TextEditor, PasteBeforeAnyCutOrCopyInsertsAnEmptyLine) {
  // In this style the child process starts the test program again and runs only this test. A child
  // that is merely forked would inherit a clipboard filled by the tests before it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report only through its exit code, so it compares the lines itself and exits
  // with 0 when the empty line is there.
  EXPECT_EXIT(
      {
        Lines lines({"a", "b"});
        then("<DN><F9><F10>");
        run(lines);
        std::exit(lines.filled() == std::vector<std::string>{"a", "", "b"} ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
