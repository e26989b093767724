// Lines of Shift-JIS and UTF-8 text files in Shift-JIS: conversion, the
// byte-order mark, lines cut at a whole character, and what is reported.
#include "dos/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sjis/literal.h"
#include "tests/support/temp_drive.h"

namespace {

struct Line {
  std::string text;
  int number;
  bool cut;
  int replaced;
  bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* os) {
  *os << "{\"" << l.text << "\", " << l.number << ", " << l.cut << ", " << l.replaced << "}";
}

class TextReader : public test_support::TempDrive {
 protected:
  // Every line of a file read with lines of at most limit bytes.
  std::vector<Line> read(const std::string& bytes, int limit, bool* utf8) {
    put("F.TXT", bytes);
    dos::TextReader r;
    EXPECT_EQ(dos::open_text_reader("F.TXT", &r), 0);
    *utf8 = r.utf8;
    std::vector<Line> lines;
    std::vector<char> buffer(static_cast<size_t>(limit) + 1 + 8, '#');
    while (dos::read_text_line(&r, buffer.data(), limit + 1)) {
      EXPECT_EQ(std::string(buffer.data() + limit + 1, 8), std::string(8, '#')) << "wrote past the buffer";
      lines.push_back({buffer.data(), r.line, r.cut, r.replaced});
    }
    dos::close_text_reader(&r);
    return lines;
  }
};

TEST_F(TextReader, Utf8LinesArriveInShiftJis) {
  bool utf8 = false;
  auto lines = read("\xEF\xBB\xBF%%MENU%%\r\nメニュー\r\n付\x01" "CMD\r\n\r\n末尾", 254, &utf8);
  EXPECT_TRUE(utf8);
  std::vector<Line> want = {{"%%MENU%%", 1, false, 0},
                            {"メニュー"_sj, 2, false, 0},
                            {"付\x01" "CMD"_sj, 3, false, 0},  // the 0x01 after 付 stays a separator
                            {"", 4, false, 0},
                            {"末尾"_sj, 5, false, 0}};
  EXPECT_EQ(lines, want);
}

TEST_F(TextReader, ShiftJisLinesStayAsTheyAre) {
  bool utf8 = true;
  std::string text = std::string("メニュー\r\n付\x01" "CMD\n"_sj) + "\x81";  // a lone lead byte at the end
  auto lines = read(text, 254, &utf8);
  EXPECT_FALSE(utf8);
  std::vector<Line> want = {{"メニュー"_sj, 1, false, 0}, {"付\x01" "CMD"_sj, 2, false, 0}, {"\x81", 3, false, 0}};
  EXPECT_EQ(lines, want);
}

// A line over the limit keeps its whole characters up to it; the rest of the
// line is skipped, and the next line is read whole.
TEST_F(TextReader, LongLinesAreCutAtAWholeCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    int limit;
    std::vector<Line> lines;
  } cases[] = {
      {"Shift-JIS, a kanji across the limit", "ab" + std::string("漢字漢字"_sj) + "\r\nnext\r\n", 7,
       {{"ab漢字"_sj, 1, true, 0}, {"next", 2, false, 0}}},
      {"exactly the limit", std::string(7, 'x') + "\r\n", 7, {{std::string(7, 'x'), 1, false, 0}}},
      {"10,000 bytes", std::string(10000, 'X') + "\r\ntail", 254, {{std::string(254, 'X'), 1, true, 0}, {"tail", 2, false, 0}}},
      {"UTF-8, counted in Shift-JIS bytes (21 bytes of UTF-8)", "ｱｲｳｴｵｶｷ\nok\n", 7, {{"ｱｲｳｴｵｶｷ"_sj, 1, false, 0}, {"ok", 2, false, 0}}},
      {"UTF-8, a kanji across the limit", "ｱｲｳｴｵｶ漢😀\nok\n", 7, {{"ｱｲｳｴｵｶ"_sj, 1, true, 0}, {"ok", 2, false, 0}}},
  };
  for (const auto& c : cases) {
    bool utf8;
    EXPECT_EQ(read(c.bytes, c.limit, &utf8), c.lines) << c.what;
  }
}

TEST_F(TextReader, CharactersWithoutACodeBecomeQuestionMarksAndAreCounted) {
  bool utf8 = false;
  auto lines = read("\xEF\xBB\xBF一行目\n😀と😀\n\xE3\x81\n三", 254, &utf8);  // malformed: only with a mark
  EXPECT_TRUE(utf8);
  std::vector<Line> want = {{"一行目"_sj, 1, false, 0}, {"?と?"_sj, 2, false, 2}, {"?", 3, false, 1}, {"三"_sj, 4, false, 0}};
  EXPECT_EQ(lines, want);
}

TEST_F(TextReader, AMissingFileDoesNotOpen) {
  dos::TextReader r;
  EXPECT_EQ(dos::open_text_reader("NONE.TXT", &r), -1);
  char line[8];
  EXPECT_FALSE(dos::read_text_line(&r, line, sizeof line));
}

}  // namespace
