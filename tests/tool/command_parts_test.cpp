// A command taken apart into the editor's lines and joined back: the '&'
// rules both ways, the commands that do not fit the lines, the doubling in
// place with its bound, and the joiner's limit that never cuts a character
// or a doubled '&'.
#include "tool/command_parts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menufile/command_join.h"
#include "sjis/literal.h"

namespace {

using menufile::CommandJoiner;
using tool::CommandLines;
using tool::SplitResult;

std::vector<std::string> filled(const CommandLines& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines.text) out.emplace_back(line);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string joined(const CommandLines& lines) {
  static char work[tool::kWorkAreaSize];
  int n = tool::join_command_lines(lines, work);
  EXPECT_EQ(n, static_cast<int>(std::strlen(work)));
  return work;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The commonest cases run through the command editor itself
// (command_editor_test.cpp); these are the odd ones.
TEST(CommandParts, SplitAndJoinBack) {
  struct Case {
    std::string command;
    std::vector<std::string> lines;
    std::string back;
  } cases[] = {
      {"&A&&&B&", {"A&", "B"}, "A&&&B"},
      {"", {}, ""},
      {"表&示"_sj, {"表"_sj, "示"_sj}, "表&示"_sj},
      // an '&' after a lead byte belongs to it: neither a separator nor doubled
      {"A\x81&B", {"A\x81&B"}, "A\x81&B"},
  };
  for (const Case& c : cases) {
    CommandLines lines;
    std::strcpy(lines.text[49], "left over");
    ASSERT_EQ(tool::split_command(c.command.c_str(), lines), SplitResult::kSplit) << c.command;
    EXPECT_EQ(filled(lines), c.lines) << c.command;
    EXPECT_EQ(joined(lines), c.back) << c.command;
  }
}

TEST(CommandParts, CommandsThatDoNotFitTheLinesLeaveThemAlone) {
  struct Case {
    std::string command;
    SplitResult result;
  } cases[] = {
      {repeat("A&", 48) + "A", SplitResult::kSplit},         // 49 parts
      {repeat("A&", 49) + "A", SplitResult::kTooManyParts},  // 50 parts
      {repeat("A&", 60), SplitResult::kTooManyParts},
      {"X&" + std::string(126, 'b'), SplitResult::kSplit},
      {"X&" + std::string(127, 'b'), SplitResult::kPartTooLong},
      {std::string(300, 'c'), SplitResult::kPartTooLong},
  };
  for (const Case& c : cases) {
    CommandLines lines;
    std::strcpy(lines.text[0], "before");
    EXPECT_EQ(tool::split_command(c.command.c_str(), lines), c.result) << c.command.size();
    if (c.result != SplitResult::kSplit) {
      EXPECT_STREQ(lines.text[0], "before");
    }
  }
}

TEST(CommandParts, EmptyLinesAreSkippedWhereverTheyAre) {
  CommandLines lines;
  std::strcpy(lines.text[0], "ECHO 1");
  std::strcpy(lines.text[2], "ECHO 3");
  std::strcpy(lines.text[49], "ECHO &");
  EXPECT_EQ(joined(lines), "ECHO 1&ECHO 3&ECHO &&");
}

TEST(CommandParts, JoinedLinesSplitBackAsTheyWere) {
  struct Case {
    std::vector<std::string> lines;
    std::string command;
    std::vector<std::string> back;
  } cases[] = {
      {{"A", "B&"}, "A&B&&", {"A", "B&"}},
      {{"A&", "B"}, "A&&&B", {"A&", "B"}},
      // a blank keeps a leading literal '&' apart from the separator
      {{"A", "&B"}, "A& &&B", {"A", "&B"}},
      {{"&", "&"}, "&&& &&", {"&", "&"}},
      // and a lone first byte from taking the separator for its second byte
      {{"X\x81", "B"}, "X\x81 &B", {"X\x81 ", "B"}},
  };
  for (const Case& c : cases) {
    CommandLines lines;
    for (size_t i = 0; i < c.lines.size(); ++i) std::strcpy(lines.text[i], c.lines[i].c_str());
    std::string command = joined(lines);
    EXPECT_EQ(command, c.command);
    CommandLines back;
    ASSERT_EQ(tool::split_command(command.c_str(), back), SplitResult::kSplit) << command;
    EXPECT_EQ(filled(back), c.back) << command;
  }
}

TEST(CommandParts, FiftyFullLinesOfAmpersandsFitTheWorkArea) {
  CommandLines lines;
  for (auto& line : lines.text) std::memset(line, '&', tool::kCommandLineWidth);
  EXPECT_EQ(joined(lines).size(), 50u * 252 + 49 * 2);  // "& " between lines that begin with '&'
}

TEST(CommandParts, DoubleSeparator) {
  struct Case {
    std::string text;
    int size;
    int result;
    std::string after;
  } cases[] = {
      {"A&B", 5, 0, "A&&B"},
      {"A&B", 4, -1, "A&B"},  // no room for the NUL
      {"&&", 5, 0, "&&&&"},
      {"", 1, 0, ""},
      {"表"_sj + std::string("\x81&"), 8, 0, "表"_sj + std::string("\x81&")},
      {"a,b,", 7, 0, "a,,b,,"},
  };
  for (const Case& c : cases) {
    char buffer[32] = {};
    std::strcpy(buffer, c.text.c_str());
    char c_sep = c.text.find(',') != std::string::npos ? ',' : '&';
    EXPECT_EQ(menufile::double_separator(buffer, c.size, c_sep), c.result) << c.text;
    EXPECT_EQ(std::string(buffer), c.after) << c.text;
  }
}

TEST(CommandParts, TheJoinerStopsAtWholeUnits) {
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    int limit;
    std::string result;
    bool all;
  } cases[] = {
      {"parts and separators", {"AB", "", "CD"}, 10, "AB&CD", true},
      {"exactly full", {"ABC", "D"}, 5, "ABC&D", true},
      {"a part cut", {"ABC", "DEFG"}, 6, "ABC&DE", false},
      {"no separator left at the end", {"ABCD", "E"}, 5, "ABCD", false},
      {"a kanji is not halved", {"A漢"_sj}, 2, "A", false},
      {"a doubled '&' is not halved", {"A&"}, 2, "A", false},
  };
  for (const Case& c : cases) {
    char out[32];
    CommandJoiner joiner(out, c.limit);
    bool all = true;
    for (const std::string& p : c.parts) all = joiner.add(p.c_str()) && all;
    EXPECT_EQ(std::string(out), c.result) << c.what;
    EXPECT_EQ(all, c.all) << c.what;
    EXPECT_EQ(joiner.length(), static_cast<int>(c.result.size())) << c.what;
    if (!c.all) {
      EXPECT_FALSE(joiner.add("X")) << c.what << ": nothing more goes into a full joiner";
    }
  }
}

}  // namespace
