// The menu tool's command line and start-up: options in any order and
// case, the menu name, the home directory and its configuration file, the
// fatal errors before anything is drawn, and the way out with f3.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "screen/keyboard.h"
#include "terminal/headless.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/command_line.h"
#include "tool/key_table.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;

// A copy of the key table in force at the moment of the call, so that a test can compare the
// tables before, during and after a run.
screen::FunctionKeyTable key_table() {
  screen::FunctionKeyTable t{};
  screen::get_key_table(&t);
  return t;
}

// Entries are compared as strings: bytes after a NUL do not count, and an entry that fills its
// array without a NUL is not read past its end.
bool same(const screen::FunctionKeyTable& a, const screen::FunctionKeyTable& b) {
  for (int k = 0; k < screen::kKeyEntries; ++k) {
    if (std::strncmp(a.entry[k], b.entry[k], sizeof a.entry[k]) != 0) return false;
  }
  return true;
}

// Both rows are included, each as 80 blanks and a line feed, so that the result can be compared
// directly with what rows() returns.
std::string blank_rows(int top, int bottom) {
  std::string out;
  for (int r = top; r <= bottom; ++r) out += std::string(80, ' ') + "\n";
  return out;
}

class CommandLine : public ZorveTest {};

// The steps are queued first and carried out in order during run(), so each lambda sees the screen
// as the keys before it left it. The final f3 is needed for run() to return.
TEST_F(CommandLine, NoArgumentsShowTheEmptyWindowAndEnterOnTheEmptyNameStaysThere) {
  std::string first, second;
  then([&] { first = rows(1, 24); });
  then("<RET>");
  then([&] { second = rows(1, 24); });
  then("<F3>");
  EXPECT_EQ(run({}), 1);
  std::string empty_window =
      " ╭───────────────────────────────────────────────────────────────────────────╮  \n"
      " │[        ] [                              ]  [                ]  [        ]│  \n"
      " │ 1                     [            ]│11                     [            ]│  \n";
  EXPECT_EQ(first.substr(0, empty_window.size()), empty_window);
  std::string labels = " ﾌｧｲﾙ    登録  項消去  終了  ｆキー 子プロ   DIR 変 前画面 次画面         形式  \n";
  // The labels are compared from the end of the text, because the frame characters take several
  // bytes each and the byte offset of row 24 depends on what the rows above hold.
  EXPECT_EQ(first.substr(first.size() - labels.size()), labels);
  // Enter cleared the screen and drew the frame again, labels included.
  EXPECT_EQ(second, first);
  EXPECT_EQ(headless::screen_line(22), std::string(80, ' '));  // no menu, no directory line
}

TEST_F(CommandLine, OptionsInAnyOrderAndCaseAndTheLastName) {
  write_menu("MENU", {"テストメニュー", "A:\\", "", 5, {}});
  struct Case {
    std::vector<std::string> args;
    int layout;
    bool ascii;
    std::string row0;
  };
  const Case cases[] = {
      {{"/f", "/k", "menu"}, 1, true, "[menu    ]  [テストメニュー"},
      {{"MENU", "/F"}, 1, false, "[MENU    ]  [テストメニュー"},
      {{"/K", "MAIN", "MAIN2"}, 0, true, "ZORVE V2.54"},
  };
  // The layout and the frame style are checked both as variables and on the screen. In layout 1
  // the frame's corner stands in column 0, in layout 0 in column 1, and /K turns the line
  // characters into + and -.
  for (const Case& c : cases) {
    std::string row0, row1;
    then([&] {
      row0 = headless::screen_line(0);
      row1 = test::picture(0, 1, 3, 1);
    });
    then("<F3><F3>");  // the title, then the prompt
    EXPECT_EQ(run(c.args), 1);
    EXPECT_EQ(tool::layout, c.layout) << c.args[0];
    EXPECT_EQ(config::ascii_frames(), c.ascii) << c.args[0];
    EXPECT_EQ(row0.substr(0, c.row0.size()), c.row0) << c.args[0];
    EXPECT_EQ(row1, c.ascii ? (c.layout ? "+--+\n" : " +--\n") : (c.layout ? "╭──┬\n" : " ╭──\n"));
  }
  // The last of two names is the one loaded.
  EXPECT_STREQ(tool::menu_name, "MAIN2");
}

TEST_F(CommandLine, HomeDirectoryWithAndWithoutBackslash) {
  make_dir("CONF");
  put("CONF/ZORVA.CNF", "title    =6\r\n");  // yellow
  // Both spellings must give the same path with a single backslash before the file name. The
  // title's attribute shows that the file in CONF was really read, since the colour is set there.
  for (const char* option : {"/H=A:\\CONF", "/h=A:\\CONF\\"}) {
    uint8_t title_attr = 0;
    then([&] { title_attr = headless::attribute_at(0, 0); });
    then("<F3><F3>");
    EXPECT_EQ(run({option, "MAIN"}), 1);
    EXPECT_STREQ(config::config_path, "A:\\CONF\\ZORVA.CNF") << option;
    EXPECT_EQ(title_attr, 0xC1) << option;
  }
}

// The cut comes after the last backslash that is a character of its own. In the last case the
// final byte is 5C but belongs to the kanji, so a plain byte search would keep the whole path
// instead of stopping at A:\.
TEST(HomeDir, IsTheProgramsDirectoryWithItsBackslash) {
  struct Case {
    std::string program;
    std::string home;
  };
  const Case cases[] = {
      {"A:\\BUILD\\BIN\\ZORVE", "A:\\BUILD\\BIN\\"},
      {"Z:\\ZORVE.EXE", "Z:\\"},
      {"ZORVE", ""},
      {"", ""},
      {sj("A:\\表\\ZORVE"), sj("A:\\表\\")},  // 表 ends in the byte 5C
      {sj("A:\\表"), "A:\\"},
  };
  for (const Case& c : cases) {
    tool::set_home_dir_from(c.program.c_str());
    EXPECT_EQ(std::string(tool::home_dir), c.home) << c.program;
  }
}

// Every fatal error shows its message on row 23, beeps once and ends with
// status 1 before anything else is drawn or the key table is changed.
TEST_F(CommandLine, FatalErrorsEndBeforeAnythingIsDrawn) {
  std::string name82(82, 'M');
  // The directory is 3 + 248 = 251 bytes, one more than the longest that
  // LongestNameAndDirectoryAreTaken expects to be accepted. The name of 82 bytes is likewise one
  // over its limit of 81.
  std::string dir251 = "/H=A:\\" + std::string(248, 'D');  // leaves no room for ZORVA.CNF
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The message's text and its blank take 17 columns of 69, so 52 bytes of a long argument are
  // expected after them.
  const Case cases[] = {
      {{"/X"}, "パラメータエラー /X"},
      {{"MAIN", "/FF", "/K"}, "パラメータエラー /FF"},
      {{"/H"}, "パラメータエラー /H"},
      {{"/F", "/kk"}, "パラメータエラー /kk"},
      {{name82}, "パラメータエラー " + name82.substr(0, 69 - 17)},
      {{dir251}, "パラメータエラー " + dir251.substr(0, 69 - 17)},
      {{"/H=A:\\NONE", "MAIN"}, "A:\\NONE\\ZORVA.CNF ファイル読み込みエラー 2"},
  };
  for (const Case& c : cases) {
    // Every case needs a fresh machine, as the beep count must be exactly 1 and the rows around
    // the message blank. The key table is read after this, so that it is the one the run starts
    // with.
    fresh_machine();
    screen::FunctionKeyTable before = key_table();
    EXPECT_EQ(run(c.args), 1) << c.args[0];
    std::string row23 = headless::screen_line(23);
    EXPECT_EQ(row23.substr(0, c.message.size()), c.message) << c.args[0];
    EXPECT_EQ(rows(0, 22) + rows(24, 24), blank_rows(0, 22) + blank_rows(24, 24)) << c.args[0];
    EXPECT_EQ(headless::beep_count(), 1) << c.args[0];
    EXPECT_TRUE(same(key_table(), before)) << c.args[0];
  }
}

TEST_F(CommandLine, NoMemoryForTheStack) {
  // The failure is switched on just before the run and off right after it, so that the checks and
  // later tests do not run under it.
  test::fail_allocations_after(0);
  EXPECT_EQ(run({"MAIN"}), 1);
  test::allow_allocations();
  EXPECT_EQ(test::picture(0, 23, 24, 23), "メモリーが足りません     \n");
  EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(CommandLine, LongestNameAndDirectoryAreTaken) {
  // The lengths are 3 + 247 = 250 bytes for the directory and 3 + 74 + 4 = 81 for the name.
  std::string dir250 = "A:\\" + std::string(247, 'D');
  std::string name81 = "A:\\" + std::string(74, 'N') + ".MNU";
  std::string field;
  then([&] { field = test::picture(0, 2, 12, 2); });
  then("<F3><F3>");
  EXPECT_EQ(run({name81, "/H=A:\\"}), 1);
  EXPECT_STREQ(tool::menu_name, name81.c_str());
  EXPECT_EQ(field, " │[A:\\NNNNNNN\n");  // the name is drawn whole, over its bracket
  fresh_machine();
  // No keys are queued here: the directory was never made, so the run ends by itself with the read
  // error, after the path has been put together.
  EXPECT_EQ(run({"/H=" + dir250}), 1);
  EXPECT_EQ(std::string(config::config_path), dir250 + "\\ZORVA.CNF");
}

TEST_F(CommandLine, QuitPutsTheUsersKeysBackAndClearsTheScreen) {
  // The user's table is copied before the run. During it the tool's own table must be in force,
  // and afterwards the user's again, with the saved copy still equal to it.
  screen::FunctionKeyTable users = key_table();
  bool own_keys = false;
  then([&] { own_keys = same(key_table(), tool::zorve_key_table()); });
  then("<F3><F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  EXPECT_TRUE(own_keys);
  EXPECT_TRUE(same(key_table(), users));
  EXPECT_TRUE(same(tool::saved_key_table, users));
  EXPECT_EQ(rows(0, 24), blank_rows(0, 24));
  EXPECT_EQ(tool::MenuStack, nullptr);
}

}  // namespace

}  // namespace tool_test
