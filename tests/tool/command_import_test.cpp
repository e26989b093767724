// Text import: the window and its field, a file's lines joined into the
// command, the 496-byte limit, empty and long lines, a missing file asked
// for again, and ESC leaving the command as it was.
#include "tool/command_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/keyboard.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/command_keys_fixture.h"

namespace cmdkeys_test {

namespace {

namespace headless = platform::headless;

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class CommandImport : public CommandKeysTest {
 protected:
  std::string imported(const std::string& command) {
    std::memset(text, 0, sizeof text);
    std::strcpy(text, command.c_str());
    run([this] { tool::import_command_file(text); });
    return text;
  }
  char text[497];
};

TEST_F(CommandImport, TheWindow) {
  test::fill_background();
  std::string shown;
  then("CMDS.TXT");
  uint8_t field_end = 0, frame = 0;
  then([&] {
    shown = test::picture(6, 17, 77, 21);
    field_end = headless::attribute_at(74, 19);
    frame = headless::attribute_at(75, 19);
  });
  then("<ESC>");
  imported("OLD");
  EXPECT_EQ(field_end, 0xE1);
  EXPECT_EQ(frame, 0x85);
  // The window from column 7 to 75, its 67-byte field inside the frame.
  EXPECT_EQ(shown,
            "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
            "s                         読み込みファイル名                          ss\n"
            "t CMDS.TXT                                                            tt\n"
            "u                                                      ESC：中断      uu\n"
            "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv\n");
  std::string background;
  for (char row = 'r'; row <= 'v'; ++row) background += std::string(80, row) + "\n";
  EXPECT_EQ(test::picture(0, 17, 79, 21), background)
      << "the window took its background back";
}

TEST_F(CommandImport, LinesJoined) {
  std::string a100(100, 'a');
  struct Case {
    const char* what;
    std::string file;
    std::string command;
  } cases[] = {
      {"three lines", crlf({"A", "B", "C"}), "A&B&C"},
      {"an '&' in a line is doubled", crlf({"ECHO A&B", "CD \\"}), "ECHO A&&B&CD \\"},
      {"empty lines are skipped", crlf({"A", "", "", "B", ""}), "A&B"},
      {"a last line without its end", "A\r\nB", "A&B"},
      {"an empty file", "", ""},
      {"a long line stays one command", crlf({std::string(200, 'x'), "Y"}), std::string(200, 'x') + "&Y"},
      {"more than 496 bytes: the first 496", crlf({a100, a100, a100, a100, a100, a100}),
       (a100 + "&" + a100 + "&" + a100 + "&" + a100 + "&" + a100).substr(0, 496)},
      {"a kanji across the limit is left out", crlf({std::string(495, 'k') + "漢"_sj}), std::string(495, 'k')},
      {"no separator at the end", crlf({std::string(495, 'k'), "Z"}), std::string(495, 'k')},
  };
  for (const Case& c : cases) {
    put("IN.TXT", c.file);
    then("IN.TXT<RET>");
    EXPECT_EQ(imported("OLD"), c.command) << c.what;
  }
}

// A UTF-8 file is converted, and row 23 says so until the next key; a
// character without a Shift-JIS code becomes "?" and the first line that
// had one is named, with a beep. A Shift-JIS file is taken as it is.
TEST_F(CommandImport, Utf8FilesAreConvertedAndSaidToBe) {
  struct Case {
    const char* what;
    std::string file;
    std::string command;
    std::string message;
    int beeps;
  } cases[] = {
      {"UTF-8", crlf({"ECHO 日付", "DIR"}), "ECHO 日付&DIR"_sj, "UTF-8 のファイルを Shift-JIS に変換しました", 0},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + crlf({"髙橋"}), "\xEE\xE0\x8B\xB4",  // 髙 in the NEC-selected row
       "UTF-8 のファイルを Shift-JIS に変換しました", 0},
      {"one line without codes", crlf({"A", "", "B😀"}), "A&B?", "UTF-8 から変換、Shift-JIS にない文字は ? に（3行目）", 1},
      {"two lines without codes", crlf({"A", "B😀", "C", "😀"}), "A&B?&C&?",
       "UTF-8 から変換、Shift-JIS にない文字は ? に（2行目ほか）", 1},
  };
  for (const Case& c : cases) {
    put("IN.TXT", c.file);
    std::string message;
    int beeps = -1;
    then("IN.TXT<RET>");
    then([&] {
      message = rows(23, 23);
      beeps = headless::beep_count();
    });
    then("x");  // the next key, which the field editor would read
    int before = headless::beep_count();
    EXPECT_EQ(imported("OLD"), c.command) << c.what;
    EXPECT_EQ(message.substr(0, message.find_last_not_of(" \n") + 1), c.message) << c.what;
    EXPECT_EQ(beeps - before, c.beeps) << c.what;
    uint16_t left;
    while (screen::poll_key(&left) != 0) {
    }  // the key that the field editor would have read
  }
  put("IN.TXT", crlf({"ECHO 日付"_sj}));
  then("IN.TXT<RET>");
  EXPECT_EQ(imported("OLD"), "ECHO 日付"_sj);
  EXPECT_EQ(rows(23, 23), std::string(80, ' ') + "\n") << "nothing to say about a Shift-JIS file";
}

TEST_F(CommandImport, AMissingFileIsAskedForAgain) {
  put("CMDS.TXT", crlf({"ECHO 1", "ECHO 2", "ECHO 3"}));
  std::string message, field;
  int beeps = 0;
  then("NONE.TXT<RET>");
  then([&] {
    message = rows(23, 23);
    field = test::picture(8, 19, 20, 19);
    beeps = headless::beep_count();
  });
  then("<CLR>CMDS.TXT<RET>");
  EXPECT_EQ(imported("OLD"), "ECHO 1&ECHO 2&ECHO 3");
  EXPECT_EQ(message, "ファイルが見つかりません" + std::string(80 - 24, ' ') + "\n");
  EXPECT_EQ(field, "NONE.TXT     \n");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(rows(23, 23), std::string(80, ' ') + "\n") << "the message goes when the import ends";
}

TEST_F(CommandImport, ADirectoryIsNoFile) {
  make_dir("SUB");
  std::string message;
  then("SUB<RET>");
  then([&] { message = rows(23, 23); });
  then("<ESC>");
  EXPECT_EQ(imported("OLD"), "OLD");
  EXPECT_EQ(message.substr(0, 36), "ファイルが見つかりません");
}

TEST_F(CommandImport, EscLeavesTheCommand) {
  put("CMDS.TXT", crlf({"ECHO 1"}));
  then("NONE.TXT<RET>");
  then("CMDS.TXT");  // typed, not confirmed
  then("<ESC>");
  EXPECT_EQ(imported("CD \\TOOLS&RUN.BAT"), "CD \\TOOLS&RUN.BAT");
  EXPECT_EQ(rows(23, 23), std::string(80, ' ') + "\n");
}

}  // namespace
}  // namespace cmdkeys_test
