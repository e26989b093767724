// Registration with f1 in the running menu tool: the file's bytes and its
// backup after edits of every kind, and the failures where nothing may be
// lost: a read-only file, a write-protected drive, a file or directory
// that vanished, a full disk, texts that need more pieces than a file
// holds, and a damaged file over a longer backup. After each failure the
// menu in memory is as it was and f1 can be pressed again.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/mounts.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_drives.h"
#include "tests/tool/edit_paths.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/zorve_state.h"
#include "ui/critical_error.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;
using menufile::menu;

std::string letters(int n, char first = 'a') {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

std::string host(const char* dos_path) {
  char out[4096];
  EXPECT_EQ(platform::dos::host_path(dos_path, out, sizeof out), 0) << dos_path;
  return out;
}

// Row 23's first cells as text.
std::string message() { return test::picture(0, 23, 40, 23); }

// The message line begins with the text, followed by a blank.
testing::AssertionResult begins(const std::string& line, const std::string& text) {
  if (line.rfind(text + " ", 0) == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row 23 shows: " << line;
}

class Register : public ZorveTest {
 protected:
  void SetUp() override {
    ZorveTest::SetUp();
    write_menu("MENU", {"旧タイトル", "A:\\", "", 5, {{"OLDHEAD", "OLDCMD"}}});
    old_file = get("MENU.MNU");
  }
  void TearDown() override {
    mount.unmount();
    ZorveTest::TearDown();
  }
  bool mount_tmpfs(const char* dos_dir, const char* size) {
    make_dir(dos_dir + 3);
    return mount.tmpfs(host(dos_dir), size);
  }
  // A read-only bind mount of `source` at a directory of drive A:.
  bool mount_read_only(const std::string& source, const char* dos_dir) {
    make_dir(dos_dir + 3);
    return mount.read_only(source, host(dos_dir));
  }
  bool remount(bool read_only) { return mount.set_read_only(read_only); }
  std::string old_file;
  test_support::Mount mount;
};

TEST_F(Register, F1WritesEveryEditAndKeepsTheOldFileAsBackup) {
  std::string command = letters(200);
  then("<CLR>新タイトル<RET>");                   // title
  then("<CLR>TOOLS<RET>");                        // menu directory: refused
  then("<CLR>A:\\TOOLS<RET><RET>");               // accepted, then past the next menu
  then("<CLR>新しい項目<RET>");                   // header of item 1
  then("<CLR>C:\\DOS<RET>");                      // its directory
  then("<CLR>" + command + "<RET>");              // its command, 200 bytes
  then("<F1>");                                   // on the header of item 2: register
  then([&] { test::keys(way_out(tool::edit_position)); });
  run({"MENU"});
  std::string file = get("MENU.MNU");
  ASSERT_EQ(file.size(), 1242u + 32 * 14);  // seven pieces for the command, numbered 1, 3, ..., 13
  EXPECT_EQ(file[0], 9);
  EXPECT_EQ(file.substr(1, 11), "新タイトル"_sj + std::string(1, '\0'));
  EXPECT_EQ(file.substr(32, 9), std::string("A:\\TOOLS\0", 9));
  EXPECT_EQ(file.substr(139, 11), "新しい項目"_sj + std::string(1, '\0'));
  EXPECT_EQ(file.substr(559, 7), std::string("C:\\DOS\0", 7));  // in its slot, flag 0
  EXPECT_EQ(file[1199], 0);
  EXPECT_EQ(file[1219], 1);  // the command in pieces
  EXPECT_EQ(file.substr(879, 8), std::string("\x01\x03\x05\x07\x09\x0B\x0D\x00", 8));
  EXPECT_EQ(file.substr(1241, 31), command.substr(0, 31));
  EXPECT_EQ(file.substr(1241 + 32 * 12, 15), command.substr(186) + std::string(1, '\0'));
  EXPECT_EQ(file.substr(1239, 2), "\x05\xFF");
  EXPECT_EQ(get("MENU.bak"), old_file);
  EXPECT_EQ(headless::beep_count(), 1);  // the refused directory
}

TEST_F(Register, ReadOnlyFileShowsTheErrorKeepsEverythingAndCanBeTriedAgain) {
  set_mode("MENU.MNU", 0444);
  std::string shown, title;
  int beeps = 0;
  then("<CLR>NEW<RET><F3><F1>");
  then([&] {
    shown = message();
    beeps = headless::beep_count();
    title = menu.file.header.title;
    EXPECT_FALSE(exists("MENU.bak"));  // the failed save made no backup
    set_mode("MENU.MNU", 0644);
    test::keys("<F1>");
  });
  then([&] { test::keys(way_out(tool::edit_position)); });
  run({"MENU"});
  EXPECT_TRUE(begins(shown, "メニューファイル書き込みエラー 13"));
  EXPECT_EQ(beeps, 2);  // the saver's line, then the editor's
  EXPECT_EQ(title, "NEW");
  EXPECT_EQ(get("MENU.bak"), old_file);            // the second try's copy of the file that stayed
  EXPECT_EQ(get("MENU.MNU").substr(1, 4), std::string("NEW\0", 4));  // the second try
}

TEST_F(Register, MessageOverAFieldOnRow23StaysUntilAKey) {
  set_mode("MENU.MNU", 0444);
  std::string shown, field;
  then("<DN><RET><RET><F1>");  // on the command of item 1
  then([&] {
    shown = message();
    test::keys("x");
  });
  then([&] {
    field = test::picture(0, 23, 9, 23);
    test::keys(way_out(tool::edit_position));
  });
  run({"MENU"});
  EXPECT_TRUE(begins(shown, "メニューファイル書き込みエラー 13"));
  EXPECT_EQ(field, "xOLDCMD   \n");  // the key was not lost: it was typed into the field
  set_mode("MENU.MNU", 0644);
}

TEST_F(Register, WriteProtectedDriveTouchesNothing) {
  dos_test::TempDir source;
  source.make_file("MENU.MNU", old_file);
  source.make_file("MENU.bak", "older");
  if (!mount_read_only(source.path(), "A:\\RO")) GTEST_SKIP() << test_support::refused("a read-only bind mount");
  std::string shown;
  ui::install_critical_handler(1);
  then("<CLR>NEW<RET><F3><F1>");
  then([&] {
    shown = message();
    EXPECT_STREQ(menu.file.header.title, "NEW");
    EXPECT_FALSE(ui::critical_error_pending());  // said by the message, not left for a later dialog
    EXPECT_TRUE(remount(false));
    test::keys("<F1>");
  });
  then([&] { test::keys(way_out(tool::edit_position)); });
  run({"RO\\MENU"});
  // The backup is the first file the save writes: its own line stays.
  EXPECT_TRUE(begins(shown, "バックアップファイル生成エラー 13"));
  EXPECT_EQ(source.content("MENU.bak"), old_file);  // made by the second try
  EXPECT_EQ(source.content("MENU.MNU").substr(1, 4), std::string("NEW\0", 4));
}

TEST_F(Register, VanishedFileIsWrittenAgainAndAVanishedDirectoryFails) {
  make_dir("SUB");
  write_menu("SUB\\MENU", {"旧", "A:\\", "", 5, {}});
  put("SUB/MENU.bak", "older");
  std::string shown;
  then("<CLR>NEW<RET><F3>");
  then([&] {
    std::filesystem::remove(host("A:\\SUB\\MENU.MNU"));
    test::keys("<F1>");
  });
  then([&] {
    EXPECT_EQ(get("SUB/MENU.MNU").substr(1, 4), std::string("NEW\0", 4));
    EXPECT_EQ(get("SUB/MENU.bak"), "older");  // nothing to copy: the old backup stays
    std::filesystem::remove_all(host("A:\\SUB"));
    test::keys("<F1>");
  });
  then([&] {
    shown = message();
    EXPECT_STREQ(menu.file.header.title, "NEW");
    test::keys(way_out(tool::edit_position));
  });
  run({"SUB\\MENU"});
  EXPECT_TRUE(begins(shown, "メニューファイル書き込みエラー 2"));
}

TEST_F(Register, FullDiskKeepsTheOldFile) {
  // Four pages of 4096 bytes: the old file and a filler take two, and the
  // save needs three (a page for the backup, two for the new file).
  if (!mount_tmpfs("A:\\FULL", "size=16k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  write_menu("FULL\\MENU", {"旧", "A:\\", "", 5, {}});
  std::string before = get("FULL/MENU.MNU");
  put("FULL/FILLER", std::string(4096, 'f'));
  std::string shown;
  // Three commands of 496 bytes: 48 pieces, a file of two pages.
  std::string keys = "<DN><RET><RET>";
  for (char c : {'a', 'b', 'c'}) keys += "<CLR>" + std::string(496, c) + "<RET><RET><RET>";
  then(keys + "<F1>");
  then([&] {
    shown = message();
    EXPECT_EQ(get("FULL/MENU.MNU"), before);
    EXPECT_FALSE(exists("FULL/MENU.bak"));  // there was none, and no half one is left
    EXPECT_EQ(std::string(menu.item_command_text[2]), std::string(496, 'c'));
    std::filesystem::remove(host("A:\\FULL\\FILLER"));
    test::keys("<F1>");
  });
  then([&] { test::keys(way_out(tool::edit_position)); });
  run({"FULL\\MENU"});
  EXPECT_TRUE(begins(shown, "メニューファイル書き込みエラー 28"));
  EXPECT_EQ(get("FULL/MENU.MNU").size(), 1242u + 32 * 96);
  EXPECT_EQ(get("FULL/MENU.bak"), before);
}

TEST_F(Register, TooManyPiecesLeaveTheSaversOwnMessage) {
  TestMenu full{"満杯", "A:\\", "", 5, {}};
  for (int i = 0; i < 8; ++i) full.items.push_back({"H", std::string(496, static_cast<char>('a' + i))});
  write_menu("FULLMENU", full);  // exactly the 128 pieces a file holds
  std::string file = get("FULLMENU.MNU");
  std::string shown;
  int beeps = 0;
  std::string keys = "<DN>";
  for (int i = 0; i < 8; ++i) keys += "<DN>";
  then(keys + "<RET><CLR>\\" + letters(15) + "<RET><F1>");  // a 16-byte directory for item 9: one piece too many
  then([&] {
    shown = test::picture(0, 23, 68, 23);
    beeps = headless::beep_count();
    test::keys(way_out(tool::edit_position));
  });
  run({"FULLMENU"});
  EXPECT_EQ(shown.rfind("メニューファイルの容量を超えています（項目9のディレクトリ）", 0), 0u) << shown;
  EXPECT_EQ(beeps, 1);  // the saver's; the editor adds nothing to its line
  EXPECT_EQ(get("FULLMENU.MNU"), file);
  EXPECT_FALSE(exists("FULLMENU.bak"));
}

// A damaged file loaded and then registered: the warning at the load, and
// the question before a copy of it takes the place of a longer backup.
TEST_F(Register, DamagedFileAsksBeforeItsCopyReplacesALongerBackup) {
  TestMenu full{"長いメニュー", "A:\\", "", 5, {}};
  for (int i = 0; i < 3; ++i) full.items.push_back({"H", std::string(496, static_cast<char>('a' + i))});
  write_menu("GOOD", full);
  std::string good = get("GOOD.MNU");  // 4314 bytes
  const std::string question = "読み込んだメニューファイルは壊れていました";
  struct Case {
    const char* what;
    std::string file;
    std::string backup;  // "" for none
    bool asks;
  } cases[] = {
      {"torn, longer backup", good.substr(0, 2048), good, true},
      {"empty, longer backup", "", good, true},
      {"torn, no backup", good.substr(0, 2048), "", false},
      {"torn, shorter backup", good.substr(0, 2048), good.substr(0, 1000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_machine();
    put("MENU.MNU", c.file);
    erase("MENU.bak");
    if (!c.backup.empty()) put("MENU.bak", c.backup);
    std::string warning, first_box, refused, second_box, saved;
    then([&] {
      warning = test::picture(0, 23, 68, 23);
      test::keys("<F1>");
    });
    if (c.asks) {
      then([&] {
        first_box = headless::screen_text();
        test::keys("<F10>");  // keep the backup
      });
      then([&] {
        refused = message();
        EXPECT_EQ(get("MENU.MNU"), c.file);
        EXPECT_EQ(get("MENU.bak"), c.backup);
        test::keys("<F1>");  // asked again
      });
      then([&] {
        second_box = headless::screen_text();
        test::keys("<F1>");  // go on
      });
    }
    then([&] {
      saved = get("MENU.MNU");  // what the model held: as much as the file did
      EXPECT_NE(saved, c.file);
      EXPECT_EQ(get("MENU.bak"), c.file) << "the damaged file is the backup now";
      put("MENU.bak", good);
      test::keys("<F1>");  // the file is whole now: no question
    });
    then([&] {
      EXPECT_EQ(headless::screen_text().find(question), std::string::npos);
      EXPECT_EQ(get("MENU.bak"), saved);
      test::keys(way_out(tool::edit_position));
    });
    run({"MENU"});
    EXPECT_TRUE(begins(warning, c.backup.empty() ? "メニューファイルが壊れています MENU.MNU"
                                                 : "メニューファイルが壊れています MENU.MNU（MENU.bak"));
    if (c.asks) {
      EXPECT_NE(first_box.find(question), std::string::npos) << first_box;
      EXPECT_NE(first_box.find("それより長いバックアップファイルを"), std::string::npos);
      EXPECT_TRUE(begins(refused, "メニューファイルの登録を取り止めました"));
      EXPECT_NE(second_box.find(question), std::string::npos) << second_box;
    }
  }
}

}  // namespace
}  // namespace tool_test
