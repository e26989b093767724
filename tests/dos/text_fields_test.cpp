// Splitting at a separator, the field reader's state machine, and lines
// read from text files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/field_reader.h"
#include "dos/text_lines.h"
#include "dos/text_parts.h"
#include "int21/clib.h"
#include "sjis/literal.h"
#include "tests/support/temp_drives.h"

namespace {

namespace clib = platform::clib;

std::vector<std::string> split(const std::string& text, int max, char sep, int* count) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  std::vector<char*> list(max + 1, reinterpret_cast<char*>(1));
  *count = dos::split_at(copy.data(), list.data(), max, sep);
  std::vector<std::string> parts;
  for (int i = 0; i < (*count < 0 ? max : *count); ++i) parts.push_back(list[i]);
  if (*count >= 0) {
    EXPECT_EQ(list[*count], nullptr) << text;
  }
  EXPECT_EQ(list[max], reinterpret_cast<char*>(1)) << "wrote past the list";
  return parts;
}

using Parts = std::vector<std::string>;

TEST(SplitAt, Table) {
  struct Case {
    std::string text;
    int max;
    int count;
    Parts parts;
  } cases[] = {
      {"a&&b&c", 50, 2, {"a&b", "c"}},
      {"&&&", 50, 1, {"&"}},
      {"CD \\TOOLS&RUN.BAT", 50, 2, {"CD \\TOOLS", "RUN.BAT"}},
      {"A& B", 50, 2, {"A", "B"}},
      {"  lead&&", 50, 1, {"lead&"}},
      {"", 50, 0, {}},
      {"&", 50, 0, {}},
      {"表&ソ&x"_sj, 50, 3, {"表"_sj, "ソ"_sj, "x"}},
      {"ァ&B"_sj, 50, 2, {"ァ"_sj, "B"}},  // the trail byte 0x9F looks like a lead byte
      {"a&b&c", 3, -1, {"a", "b", "c"}},  // a third part would start: -1
      {"a&b", 3, 2, {"a", "b"}},
  };
  for (const Case& c : cases) {
    int count;
    EXPECT_EQ(split(c.text, c.max, '&', &count), c.parts) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
  char text[16];
  std::strcpy(text, "A:\\表\\X"_sj);  // components at '\', not at the kanji's 0x5C
  char* parts[4];
  ASSERT_EQ(dos::split_at(text, parts, 4, '\\'), 3);
  EXPECT_STREQ(parts[1], "表"_sj);
}

// Fields of one line with a list of `count` buffers.
struct Split {
  int n;
  std::vector<std::string> fields;  // "(none)" for a none field
};
Split fields_of(const char* line, int count) {
  std::vector<std::vector<char>> storage(count, std::vector<char>(1100, 'x'));
  std::vector<char*> buffers;
  for (auto& s : storage) buffers.push_back(s.data());
  std::vector<const char*> fields(count, nullptr);
  Split out;
  out.n = dos::split_fields(line, buffers.data(), count, fields.data());
  for (int i = 0; i < std::min(out.n, count); ++i) out.fields.push_back(fields[i] ? fields[i] : "(none)");
  return out;
}

TEST(ReadFields, StateMachine) {
  struct Case {
    const char* line;
    int n;
    std::vector<std::string> fields;
  } cases[] = {
      {"plain,\"quoted one\",\"two\"", 3, {"plain", "quoted one", "two"}},
      {"\"say \"\"hi\"\"\"", 1, {"say \"hi\""}},
      {"a;b", 1, {"a"}},
      {",b", 2, {"(none)", "b"}},
      {"a,,b", 3, {"a", "(none)", "b"}},
      {"f1,\"ab;c\",\"x\"", 1, {"f1"}},  // ';' ends the data inside quotes too: the open field goes
      {"\"q\"junk,b", 2, {"q", "b"}},    // text after a closing quote is ignored
      {"a\"b,c", 2, {"a\"b", "c"}},       // a quote inside a plain field is a byte of it
      {"a,", 1, {"a"}},
      {"", 0, {}},
      {";comment", 0, {}},
      {"\"\"", 1, {""}},
      {" a , b", 2, {" a ", " b"}},
  };
  for (const Case& c : cases) {
    Split s = fields_of(c.line, 4);
    EXPECT_EQ(s.n, c.n) << c.line;
    EXPECT_EQ(s.fields, c.fields) << c.line;
  }
}

TEST(ReadFields, MoreFieldsThanTheListAreCountedNotStored) {
  Split s = fields_of("name,label,string,extra", 2);
  EXPECT_EQ(s.n, 4);
  EXPECT_EQ(s.fields, (std::vector<std::string>{"name", "label"}));
  char one[8] = "";
  char* list[1] = {one};
  EXPECT_EQ(dos::split_fields("abc", list, 0, nullptr), 1);  // an empty list: counted only
  EXPECT_EQ(dos::split_fields(";x", list, 1, nullptr), 0);
  EXPECT_STREQ(one, ";x");  // the whole line went into the first buffer first
}

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override { dos_test::map_drives("A=" + a.path(), a.path()); }
  clib::Stream* open(const std::string& content) {
    a.make_file("T.TXT", content);
    return clib::fopen("A:\\T.TXT", "r");
  }
  dos_test::TempDir a;
};

TEST_F(TextFile, ReadLineRemovesLineEndsAndCutsLongLines) {
  clib::Stream* f = open("first\r\n0123456789\r\nlast");
  char line[600];
  std::vector<std::string> got;
  while (dos::read_line(line, 6, f)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "01234", "56789", "last"}));  // a line end right after a piece ends it
  std::strcpy(line, "kept");
  EXPECT_EQ(dos::read_line(line, 6, f), 0);
  EXPECT_STREQ(line, "kept");
  EXPECT_EQ(dos::read_line(line, 1, f), 0);
  clib::fclose(f);
  f = open(std::string(700, 'a') + "\n");
  ASSERT_NE(dos::read_line(line, 600, f), 0);  // n above 516 reads 515 bytes
  EXPECT_EQ(std::strlen(line), 515u);
  clib::fclose(f);
}

// A line longer than the room is still one line: its first bytes (never
// half a character) and then the next line.
TEST_F(TextFile, ReadWholeLineSkipsTheRestOfALongLine) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"short lines", "first\r\nlast\n", {"first", "last"}},
      {"exactly the room, then its line end", "01234\r\nnext\r\n", {"01234", "next"}},
      {"longer: the rest is skipped", "0123456789\r\nnext\r\n", {"01234", "next"}},
      {"longer without a line end at the end", "0123456789", {"01234"}},
      {"exactly the room at the end of the file", "01234", {"01234"}},
      {"a kanji across the cut is left out", "0123" + std::string("漢字"_sj) + "\r\nnext", {"0123", "next"}},
      {"a kanji that ends at the cut is kept", "012" + std::string("漢字"_sj) + "\r\nnext", {"012" + std::string("漢"_sj), "next"}},
      {"a last line without its end", "a\r\nlast", {"a", "last"}},
  };
  for (const Case& c : cases) {
    clib::Stream* f = open(c.content);
    char line[600];
    std::vector<std::string> got;
    while (dos::read_whole_line(line, 6, f)) got.push_back(line);
    EXPECT_EQ(got, c.lines) << c.what;
    clib::fclose(f);
  }
  clib::Stream* f = open(std::string(700, 'a') + "\nb\n");
  char line[600];
  ASSERT_NE(dos::read_whole_line(line, 600, f), 0);  // n above 516 keeps 515 bytes
  EXPECT_EQ(std::strlen(line), 515u);
  ASSERT_NE(dos::read_whole_line(line, 600, f), 0);
  EXPECT_STREQ(line, "b");
  EXPECT_EQ(dos::read_whole_line(line, 1, f), 0);
  clib::fclose(f);
}

TEST_F(TextFile, ReadFieldsLineByLine) {
  clib::Stream* f = open(std::string("title    =ZORVA\r\n;comment\r\nf1,\"") + "ラベル"_sj + "\",\"dir\"\r\n");
  char b0[140], b1[140], b2[140];
  char* buffers[] = {b0, b1, b2};
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), 1);
  EXPECT_STREQ(b0, "title    =ZORVA");
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), 0);
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), 3);
  EXPECT_STREQ(b1, "ラベル"_sj);
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), -1);
  clib::fclose(f);
  // A quoted field that runs past the room: read_fields ends the line there
  // and takes the rest for a line of its own; the whole-line reader skips it.
  std::string long_line = "f1,\"LABEL6\",\"" + std::string(125, 'x') + "F\"\r\nnext\r\n";
  f = open(long_line);
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), 2);
  EXPECT_EQ(dos::read_fields(f, 139, buffers, 3), 1);
  EXPECT_STREQ(b0, "F\"");
  clib::fclose(f);
  char w0[200], w1[200], w2[200];
  char* wide[] = {w0, w1, w2};
  f = open(long_line);
  EXPECT_EQ(dos::read_whole_line_fields(f, 200, wide, 3), 3);
  EXPECT_EQ(std::string(w2), std::string(125, 'x') + "F");
  EXPECT_EQ(dos::read_whole_line_fields(f, 200, wide, 3), 1);
  EXPECT_STREQ(w0, "next");
  clib::fclose(f);
}

}  // namespace
