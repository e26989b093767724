// The directory change (its window, the directories it takes and the ones
// it refuses, row 22, ESC, the screen put back) and the shell escape (the
// key tables around it and the screen drawn again).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "int21/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "terminal/headless.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_drives.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;

const std::string kDirectoryWindow =
    "                     カレントディレクトリ変更                     \n"
    "                                                                  \n"
    "                                                      ESC：中断   \n";

std::string row22() { return test::picture(0, 22, 79, 22); }
std::string directory_line(const std::string& dir) { return dir + ">" + std::string(79 - dir.size(), ' ') + "\n"; }

class DirectoryChange : public ZorveTest {};

TEST_F(DirectoryChange, DotDotGoesToTheParentAndRow22ShowsIt) {
  make_dir("SUB");
  ASSERT_EQ(platform::dos::change_dir("A:\\SUB"), 0);
  std::string before, window, after, whole_before, whole_after;
  then("<F3>");  // from the title to the prompt
  then([&] {
    before = row22();
    whole_before = title_row() + rows(1, 21) + rows(23, 24);
  });
  then("<F6>");
  then([&] { window = test::picture(7, 18, 72, 20); });
  then("..<RET>");
  then([&] {
    after = row22();
    whole_after = title_row() + rows(1, 21) + rows(23, 24);
  });
  then("<F3>");
  EXPECT_EQ(run({"/H=A:\\", "A:\\MAIN"}), 1);
  EXPECT_EQ(before, directory_line("A:\\SUB"));
  EXPECT_EQ(window, kDirectoryWindow);
  EXPECT_EQ(after, directory_line("A:\\"));
  EXPECT_EQ(whole_after, whole_before);  // the window is gone without a trace
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(DirectoryChange, WhatIsNoDirectoryIsRefusedUntilEsc) {
  make_dir("SUB");
  for (const char* path : {"A:\\", "MAIN.MNU", "NOSUCH", "SUB\\NOSUCH"}) {
    fresh_machine();
    std::string message, window, closed, line23;
    then("<F3><F6>");  // the prompt's f6
    then(path);
    then("<RET>");
    then([&] {
      message = test::picture(0, 23, 68, 23);
      window = test::picture(7, 18, 72, 20);
    });
    then("<ESC>");
    then([&] {
      closed = test::picture(7, 18, 72, 20);
      line23 = test::picture(0, 23, 79, 23);
    });
    then("<F3>");
    EXPECT_EQ(run({"MAIN"}), 1);
    EXPECT_EQ(message, "ディレクトリが見つかりません" + std::string(69 - 28, ' ') + "\n") << path;
    // The typed text is offered again in the window.
    EXPECT_EQ(window.substr(window.find('\n') + 1, 1 + std::strlen(path)), std::string(" ") + path) << path;
    EXPECT_EQ(headless::beep_count(), 1) << path;
    EXPECT_EQ(closed.find("カレント"), std::string::npos) << path;
    EXPECT_EQ(line23, std::string(80, ' ') + "\n") << path;
    EXPECT_STREQ(tool::menu_name, "MAIN");
  }
}

TEST_F(DirectoryChange, EscPutsBackEveryCellTheFieldCovered) {
  // In the full-screen layout the 80-byte field runs past the window over
  // the grid on rows 19 and 20.
  std::string before, inside, after, row23;
  then("<F3>");  // from the title to the prompt
  then([&] { before = rows(0, 22) + rows(24, 24); });
  then("<F6>");
  then([&] { inside = test::picture(0, 20, 7, 20); });
  then("<ESC>");
  then([&] {
    after = rows(0, 22) + rows(24, 24);
    row23 = rows(23, 23);
  });
  then("<F3>");
  EXPECT_EQ(run({"/F", "MAIN"}), 1);
  EXPECT_EQ(inside, "        \n");
  EXPECT_EQ(after, before);
  // Row 23's 69 cells are cleared as the window closes, and the version's
  // "Z" at column 68 with them.
  EXPECT_EQ(row23, std::string(69, ' ') + "ORVE V2.54 \n");
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(DirectoryChange, OtherDrivesReadOnlyDirectoriesAndPathsTooDeepForDos) {
  dos_test::TempDir b;
  b.make_dir("WORK");
  b.set_mode("WORK", 0555);
  std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HH";
  b.make_dir(deep);
  char a[4096];
  ASSERT_EQ(platform::dos::host_path("A:\\", a, sizeof a), 0);
  dos_test::map_drives(std::string("A=") + a + ";B=" + b.path(), a);
  std::string deep_dos = "B:\\" + deep;
  for (char& c : deep_dos) c = c == '/' ? '\\' : c;
  std::string taken, refused, message;
  then("<F3><F6>B:\\WORK<RET>");  // the prompt's f6
  then([&] { taken = row22(); });
  then("<F6>A:\\<RET>");  // refused: a root has no entry
  then("<ESC>");
  then("<F6>" + deep_dos + "<RET>");  // found, but DOS cannot hold it as the current directory
  then([&] {
    refused = row22();
    message = test::picture(0, 23, 27, 23);
  });
  then("<ESC>");
  then("<F3>");
  EXPECT_EQ(run({"/H=A:\\", "A:\\MAIN"}), 1);
  EXPECT_EQ(taken, directory_line("B:\\WORK"));
  EXPECT_EQ(refused, directory_line("B:\\WORK"));
  EXPECT_EQ(message, "ディレクトリが見つかりません\n");
  EXPECT_EQ(platform::dos::current_drive(), 1);  // B:, where it was
  b.set_mode("WORK", 0755);
}

class ShellEscape : public ZorveTest {};

TEST_F(ShellEscape, UsersKeysForTheShellAndEverythingDrawnAgain) {
  screen::FunctionKeyTable users{};
  screen::get_key_table(&users);
  for (int status : {0, 127}) {  // 127: the shell could not be started
    headless::set_shell_status(status);
    std::string before, after;
    then("<F3>");  // from the title to the prompt
    then([&] {
      before = whole_screen();
      screen::fill_area(0, 0, 79, 24, screen::kWhite, 'x');
    });
    then("<F5>");
    then([&] { after = whole_screen(); });
    then("<F3>");
    EXPECT_EQ(run({"MAIN"}), 1);
    EXPECT_EQ(after, before) << status;
    EXPECT_EQ(std::memcmp(tool::saved_key_table.entry[0], users.entry[0], 16), 0);
  }
  // After the shell the program's own keys are in force again: f8 still
  // reads as the next-menu key.
  std::string head;
  then("<F3><F5><F8>");
  then([&] { head = test::picture(2, 2, 11, 2); });
  then("<F3><F3>");  // MAIN2's title, then the prompt
  EXPECT_EQ(run({"MAIN"}), 1);
  EXPECT_EQ(head, "[MAIN2   ]\n");
}

}  // namespace

}  // namespace tool_test
