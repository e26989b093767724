// build refusing bad text: each fault with its line and reason, and no file
// touched, neither the menu nor its backup.
#include <gtest/gtest.h>

#include <string>

#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"

namespace {

class BuildErrors : public zorvt_test::Zorvt {};

std::string commands(int items, int length, int first = 1) {
  std::string doc;
  for (int i = first; i < first + items; ++i) {
    doc += "[item." + std::to_string(i) + "]\ncommand = \"" + std::string(length, 'c') + "\"\n";
  }
  return doc;
}

std::string parts(int count, int length) {
  std::string doc = "[item.1]\ncommand = [\n";
  for (int i = 0; i < count; ++i) doc += "  \"" + std::string(length, 'p') + "\",\n";
  return doc + "]\n";
}

TEST_F(BuildErrors, EachFaultIsRefusedWithItsLineAndNothingIsWritten) {
  struct Case {
    std::string text;  // UTF-8
    int line;
    std::string reason;
  } cases[] = {
      {"name = \"M\"\ntitel = \"x\"\n", 2, "unknown field 'titel'"},
      {"zeta = 1\n[item.21]\nalpha = 2\n", 1, "unknown field 'zeta'"},  // the earliest line, whatever the keys' order
      {"[item.3]\nheader = \"h\"\nheder = \"x\"\n", 3, "unknown item field 'heder'"},
      {"[item.21]\nheader = \"h\"\n", 1, "there is no item '21' (items are 1 to 20)"},
      {"item = 3\n", 1, "item must be a table of items 1 to 20"},
      {"title = \"" + std::string(31, 't') + "\"\n", 1, "title is 31 bytes; it holds at most 30"},
      {"title = \"漢字漢字漢字漢字漢字漢字漢字漢字\"\n", 1, "title is 32 bytes; it holds at most 30"},
      {"next_menu = \"ABCDEFGH.MNUX\"\n", 1, "next_menu is 13 bytes; it holds at most 12"},
      {"[item.2]\nheader = \"" + std::string(21, 'h') + "\"\n", 2, "header is 21 bytes; it holds at most 20"},
      {"[item.2]\ndirectory = \"" + std::string(81, 'd') + "\"\n", 2, "directory is 81 bytes; it holds at most 80"},
      {commands(1, 497), 2, "command is 497 bytes; it holds at most 496"},
      {parts(20, 30), 2, "the joined command is 619 bytes; it holds at most 496"},
      {commands(9, 496), 18,
       "item 9 command does not fit: the texts need 144 pieces of 31 bytes, a menu file holds 128"},
      {"title = \"ok\"\nnext_menu = \"\xFF\"\n", 2, "not UTF-8 (give --sjis for a Shift-JIS text)"},
      {"title = \"\xF0\x9F\x98\x80\"\n", 1, "U+1F600 has no Shift-JIS form"},
      {"title = \"a\\u0000b\"\n", 1, "title cannot hold a NUL byte"},
      {"title = [\"a\", 0x12345]\n", 1, "0x12345 is not a byte or a double-byte code"},
      {"title = [0x8500]\n", 1, "0x8500 is not a byte or a double-byte code"},
      {"title = [0]\n", 1, "0x0 is not a byte or a double-byte code"},
      {"title = [\"a\", 1.5]\n", 1, "title: a text array holds strings and codes only"},
      {"title = 5\n", 1, "title must be a text (a string, or an array of strings and codes)"},
      {"colour = 8\n", 1, "colour must be a number from 0 to 7"},
      {"colour = \"cyan\"\n", 1, "colour must be a number from 0 to 7"},
      {"layout = 7\n", 1, "layout must be 9, 8 or 0"},
      {"[item.1]\ncommand = [\"RUN\", 0x82]\n", 2, "command ends in half a double-byte character, which a load would drop"},
      {"[item.1]\ndirectory = [\"A:\\\\\", 0x82]\n", 2,
       "directory ends in half a double-byte character, which a load would drop"},
      {"[kept]\n1 = \"41\"\n", 2, "the kept byte at offset 1 lies in a field or beyond the file"},
      {"[kept]\n1242 = \"41\"\n", 2, "the kept byte at offset 1242 lies in a field or beyond the file"},
      {"[kept]\n40 = \"4G\"\n", 2, "kept bytes are pairs of hex digits"},
      {"[kept]\nx = \"41\"\n", 2, "kept: 'x' is not an offset in a menu file"},
      {"title = \n", 1, "expected value"},
      {"title = \"a\"\ntitle = \"b\"\n", 2, "title"},
      {"[item.05]\nheader = \"a\"\n[item.5]\nheader = \"b\"\n", 3, "item 5 comes twice ('item.05' and 'item.5')"},
      {"name = \"M\"\ntitle = \"open\n\n[item.1]\nheader = \"h\"\n", 2, "a string is not closed on its line"},
      {"title = 'open\n", 1, "a string is not closed on its line"},
      {"title = \"\"\"open\n\n", 2, "a string is not closed before the end of the text"},
      {"title = \"a\x1b\"\n", 1, "unescaped control characters"},
  };
  const std::string old = "the old menu file";
  for (const Case& c : cases) {
    put("OUT.MNU", old);
    put("T.TXT", c.text);
    EXPECT_EQ(run({"build", "A:\\T.TXT", "-o", "A:\\OUT"}), 1) << c.text;
    std::string prefix = "zorvt: A:\\T.TXT:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(errors().substr(0, prefix.size()), prefix) << c.text << errors();
    EXPECT_NE(errors().find(c.reason), std::string::npos) << c.text << errors();
    EXPECT_EQ(get("OUT.MNU"), old) << c.text;
    EXPECT_FALSE(exists("OUT.bak")) << c.text;
  }
}

TEST_F(BuildErrors, EightFullCommandsFitAndTheOldFileBecomesTheBackup) {
  put("OUT.MNU", "old");
  // Starting at 13 puts the eight commands in items 13 to 20, the last ones there are. They use 8
  // x 16 = 128 pieces, so the file has its full length of 1242 + 256 x 32 = 9434 bytes.
  put("T.TXT", commands(8, 496, 13));
  EXPECT_EQ(run({"build", "A:\\T.TXT", "-o", "A:\\OUT"}), 0) << errors();
  EXPECT_EQ(get("OUT.MNU").size(), 9434u);
  EXPECT_EQ(get("OUT.bak"), "old");
}

// The saver's own refusals: a backup that cannot be made stops the save,
// and a file that may not be written stays as it is.
TEST_F(BuildErrors, WhatTheSaverRefusesLeavesTheFileAndItsBackup) {
  put("T.TXT", "title = \"new\"\n");
  put("OUT.MNU", "old");
  // A directory that already has the backup's name keeps the backup from being made.
  make_dir("OUT.bak");
  EXPECT_EQ(run({"build", "A:\\T.TXT", "-o", "A:\\OUT"}), 1);
  // rfind with position 0 matches only at the start of the message. The reason inside the
  // parentheses is left open, and the next check picks up after it.
  EXPECT_EQ(errors().rfind("zorvt: A:\\OUT.MNU: its backup A:\\OUT.bak cannot be made (", 0), 0u) << errors();
  EXPECT_NE(errors().find("); nothing is written\n"), std::string::npos) << errors();
  EXPECT_EQ(get("OUT.MNU"), "old");
  put("RO.MNU", "old");
  // RO has no backup in its way, so here it is the read-only menu file itself that stops the save.
  set_mode("RO.MNU", 0444);
  EXPECT_EQ(run({"build", "A:\\T.TXT", "-o", "A:\\RO"}), 1);
  EXPECT_EQ(get("RO.MNU"), "old");
  EXPECT_NE(errors().find("zorvt: A:\\RO.MNU: "), std::string::npos) << errors();
}

TEST_F(BuildErrors, AShiftJisTextNeedsSjisAndItsBytesMustConvert) {
  put("S.TXT", "title = \"メニュー\"\n"_sj);
  // Without --sjis the bytes are read as UTF-8, and the lead bytes of the katakana are not valid
  // there.
  EXPECT_EQ(run({"build", "A:\\S.TXT", "-o", "A:\\OUT"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\S.TXT:1: not UTF-8 (give --sjis for a Shift-JIS text)\n");
  EXPECT_EQ(run({"build", "--sjis", "A:\\S.TXT", "-o", "A:\\OUT"}), 0) << errors();
  // Byte 0 is the layout, so the title starts at byte 1: four double-byte characters and their NUL
  // make 9 bytes.
  EXPECT_EQ(get("OUT.MNU").substr(1, 9), "メニュー"_sj + std::string(1, '\0'));
  put("S.TXT", "title = \"a\"\n\nnext_menu = \"\x85\x40\"\n");
  EXPECT_EQ(run({"build", "--sjis", "A:\\S.TXT", "-o", "A:\\OUT2"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\S.TXT:3: a byte that Shift-JIS text cannot hold\n");
  EXPECT_FALSE(exists("OUT2.MNU"));
}

}  // namespace

namespace {

// A byte-order mark at the start of a text (as some editors write one) is
// no field: the text builds as it does without it, and its lines count the
// same.
TEST_F(BuildErrors, AByteOrderMarkIsAccepted) {
  put("PLAIN.TXT", "title = \"Menu\"\n");
  put("MARKED.TXT", "\xEF\xBB\xBFtitle = \"Menu\"\n");
  ASSERT_EQ(run({"build", "A:\\PLAIN.TXT", "-o", "A:\\PLAIN"}), 0) << errors();
  ASSERT_EQ(run({"build", "A:\\MARKED.TXT", "-o", "A:\\MARKED"}), 0) << errors();
  EXPECT_EQ(get("MARKED.MNU"), get("PLAIN.MNU"));
  put("BAD.TXT", "\xEF\xBB\xBFtitle = \"Menu\"\ncolour = 9\n");
  EXPECT_EQ(run({"build", "A:\\BAD.TXT", "-o", "A:\\BAD"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\BAD.TXT:2: colour must be a number from 0 to 7\n");
}

}  // namespace
