// Saving a menu where it cannot be written whole: a backup that cannot be
// made (read-only, a directory, a write-protected drive, a full disk), a
// menu file that cannot be created (read-only, its directory gone) or
// written (a full disk). Whatever fails, the menu file and the older backup
// keep their bytes, row 23 says why, the model keeps the new texts, and the
// same save works once the cause is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "config/settings.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

using namespace menufile;
using dos_test::TempDir;
using test_support::kPage;
namespace headless = platform::headless;

std::string letters(int n, char first = 'a') {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

void set(char* field, size_t size, const std::string& s) {
  std::memset(field, 0, size);
  std::memcpy(field, s.data(), s.size() < size ? s.size() : size - 1);
}

// The model with a title and `long_texts` commands of 496 bytes (16 pieces
// each), so that the file is 1242 + 1024 x long_texts bytes long.
void fill_model(const std::string& title, int long_texts) {
  set_up_empty_menu();
  set(menu.file.header.title, kTitleSize, title);
  for (int i = 0; i < long_texts; ++i) set(menu.item_command_text[i], kCommandTextSize, letters(496, static_cast<char>('a' + i)));
}

// Two files' bytes are the same (shown by their sizes and first difference,
// since menu files are long and mostly zeros).
testing::AssertionResult same(const std::string& got, const std::string& want) {
  if (got == want) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return testing::AssertionFailure() << got.size() << " bytes, not " << want.size() << "; they differ from byte "
                                     << at;
}

// The bytes that saving the model gives, made on a drive of their own.
std::string bytes_saved(const std::string& title, int long_texts) {
  TempDir scratch;
  dos_test::map_drives("A=" + scratch.path(), scratch.path());
  fill_model(title, long_texts);
  EXPECT_EQ(save_menu("MAIN"), 0);
  return scratch.content("MAIN.MNU");
}

class SaveFailures : public ::testing::Test {
 public:  // the cases below make and mend their drives through it
  void SetUp() override {
    headless::install();
    config::settings = config::Settings{};
    default_colour = kDefaultColour;
  }
  void TearDown() override {
    mount.unmount();
    platform::dos::configure_drives(nullptr, nullptr);
  }
  void map() { dos_test::map_drives("A=" + drive.path(), drive.path()); }
  static std::string row23() { return headless::screen_line(23); }
  // The model still holds what the failed save was asked to write.
  static void expect_model(const std::string& title, int long_texts) {
    EXPECT_EQ(std::string(menu.file.header.title), title);
    for (int i = 0; i < long_texts; ++i) EXPECT_EQ(std::string(menu.item_command_text[i]), letters(496, static_cast<char>('a' + i)));
    EXPECT_EQ(menu.file.body.colour[1], 0);
  }
  TempDir source;
  TempDir drive;
  test_support::Mount mount;
};

// One failure: how the drive is made, what the save says, and what makes
// it work again.
struct Failure {
  const char* what;
  std::function<bool(SaveFailures&)> make;  // false: the mount was refused
  SaveFailure failure;
  int err;
  std::string message;  // row 23, UTF-8
  std::function<void(SaveFailures&)> mend;
};

TEST_F(SaveFailures, NothingIsTouchedAndTheSameSaveWorksOnceTheCauseIsGone) {
  std::string old_file = bytes_saved("old", 0);
  std::string new_file = bytes_saved("new", 0);
  Failure cases[] = {
      {"read-only backup",
       [](SaveFailures& t) { t.drive.set_mode("MAIN.bak", 0444); return true; }, SaveFailure::kBackupNotCreated,
       13, "バックアップファイル生成エラー 13 MAIN.bak", [](SaveFailures& t) { t.drive.set_mode("MAIN.bak", 0644); }},
      {"a directory named as the backup",
       [](SaveFailures& t) {
         std::filesystem::remove(t.drive.host("MAIN.bak"));
         t.drive.make_dir("MAIN.bak");
         return true;
       },
       SaveFailure::kBackupNotCreated, 13, "バックアップファイル生成エラー 13 MAIN.bak",
       [](SaveFailures& t) {
         std::filesystem::remove(t.drive.host("MAIN.bak"));
         t.drive.make_file("MAIN.bak", "older menu");
       }},
      {"read-only menu file", [](SaveFailures& t) { t.drive.set_mode("MAIN.MNU", 0444); return true; },
       SaveFailure::kCreateFailed, 13, "メニューファイル生成エラー 13 MAIN.MNU",
       [](SaveFailures& t) { t.drive.set_mode("MAIN.MNU", 0644); }},
      {"write-protected drive",
       [](SaveFailures& t) {
         for (const char* name : {"MAIN.MNU", "MAIN.bak"}) t.source.make_file(name, t.drive.content(name));
         return t.mount.read_only(t.source.path(), t.drive.path());
       },
       SaveFailure::kBackupNotCreated, 13, "バックアップファイル生成エラー 13 MAIN.bak",
       [](SaveFailures& t) { t.mount.set_read_only(false); }},
  };
  std::string refused;
  for (Failure& c : cases) {
    SCOPED_TRACE(c.what);
    mount.unmount();
    drive.make_file("MAIN.MNU", old_file);
    drive.make_file("MAIN.bak", "older menu");
    if (!c.make(*this)) {
      refused = test_support::refused(c.what);
      continue;
    }
    bool older_is_a_file = !std::filesystem::is_directory(drive.host("MAIN.bak"));
    map();
    headless::install();
    fill_model("new", 0);
    EXPECT_EQ(save_menu("MAIN"), -1);
    EXPECT_EQ(last_save().failure, c.failure);
    EXPECT_EQ(last_save().err, c.err);
    EXPECT_EQ(platform::clib::last_errno(), c.err);
    EXPECT_EQ(row23().rfind(c.message + " ", 0), 0u) << row23();
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_TRUE(same(drive.content("MAIN.MNU"), old_file));
    if (older_is_a_file) {
      EXPECT_EQ(drive.content("MAIN.bak"), "older menu");
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(drive.host("MAIN.bak")));
    }
    expect_model("new", 0);
    c.mend(*this);
    EXPECT_EQ(save_menu("MAIN"), 0);
    EXPECT_TRUE(same(drive.content("MAIN.bak"), old_file));
    EXPECT_TRUE(same(drive.content("MAIN.MNU"), new_file));
  }
  if (!refused.empty()) GTEST_SKIP() << refused;
}

TEST_F(SaveFailures, FullDiskLeavesBothFilesAndRoomAgainLetsTheSaveThrough) {
  // The old file: two pages; the older backup: one; the new file: three. A
  // save needs room for its backup and its file beside the old ones.
  std::string old_file = bytes_saved("old", 5);  // 6362 bytes
  std::string new_file = bytes_saved("new", 8);  // 9434 bytes
  struct Case {
    const char* what;
    int filler_pages;
    SaveFailure failure;
    std::string message;
  } cases[] = {
      {"no room for the backup", 4, SaveFailure::kBackupNotWritten, "バックアップファイル書込みエラー 28 MAIN.bak"},
      {"room for the backup, not for the file", 2, SaveFailure::kWriteFailed, "メニューファイル書込みエラー 28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mount.unmount();
    if (!mount.tmpfs(drive.path(), "size=32k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
    map();
    headless::install();
    drive.make_file("MAIN.MNU", old_file);
    drive.make_file("MAIN.bak", "older menu");
    drive.make_file("FILLER", std::string(c.filler_pages * kPage, 'f'));
    fill_model("new", 8);
    EXPECT_EQ(save_menu("MAIN"), -1);
    EXPECT_EQ(last_save().failure, c.failure);
    EXPECT_EQ(last_save().err, platform::clib::kENOSPC);
    EXPECT_EQ(row23().rfind(c.message + " ", 0), 0u) << row23();
    EXPECT_TRUE(same(drive.content("MAIN.MNU"), old_file));
    EXPECT_EQ(drive.content("MAIN.bak"), "older menu");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.path()), {}), 3) << "no temporary file left";
    expect_model("new", 8);
    std::filesystem::remove(drive.host("FILLER"));
    EXPECT_EQ(save_menu("MAIN"), 0);
    EXPECT_TRUE(same(drive.content("MAIN.bak"), old_file));
    EXPECT_TRUE(same(drive.content("MAIN.MNU"), new_file));
  }
}

TEST_F(SaveFailures, ANewMenuThatDoesNotFitLeavesNoFile) {
  if (!mount.tmpfs(drive.path(), "size=16k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  map();
  drive.make_file("FILLER", std::string(2 * kPage, 'f'));
  fill_model("new", 8);  // a new menu: no backup to make, and a page short
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(platform::clib::last_errno(), platform::clib::kENOSPC);
  EXPECT_EQ(row23().rfind("メニューファイル書込みエラー 28", 0), 0u) << row23();
  EXPECT_FALSE(drive.exists("MAIN.MNU"));
  expect_model("new", 8);
}

TEST_F(SaveFailures, VanishedFileIsWrittenAgainAndVanishedDirectoryFails) {
  map();
  drive.make_dir("SUB");
  drive.make_file("SUB/MAIN.bak", "older menu");
  fill_model("new", 0);
  EXPECT_EQ(save_menu("SUB\\MAIN"), 0);  // the menu file was deleted: the save makes it anew
  EXPECT_EQ(drive.content("SUB/MAIN.bak"), "older menu");
  EXPECT_EQ(drive.content("SUB/MAIN.MNU").size(), 1242u);
  std::filesystem::remove_all(drive.host("SUB"));
  EXPECT_EQ(save_menu("SUB\\MAIN"), -1);
  EXPECT_EQ(last_save().failure, SaveFailure::kCreateFailed);
  EXPECT_EQ(row23().rfind("メニューファイル生成エラー 2 SUB\\MAIN.MNU", 0), 0u) << row23();
  EXPECT_FALSE(drive.exists("SUB"));
  expect_model("new", 0);
}

}  // namespace
