// Saving a menu where the file cannot be written: a read-only file, a
// write-protected drive, a file or directory that vanished, and a full disk
// (a small tmpfs) in three shapes. Whatever fails, the menu file keeps its
// old bytes or the backup holds them, and the model keeps the new texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "platform/clib.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "sjis/literal.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

using namespace menufile;
using dos_test::TempDir;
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
  for (int i = 0; i < long_texts; ++i) set(menu.item_command_text[i], kCommandTextSize, letters(496, 'a' + i));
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
 protected:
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
  bool mount_tmpfs(const char* size) { return mount.tmpfs(drive.path(), size); }
  bool mount_read_only() { return mount.read_only(source.path(), drive.path()); }
  static std::string row23() { return headless::screen_line(23); }
  // The model still holds what the failed save was asked to write.
  static void expect_model(const std::string& title, int long_texts) {
    EXPECT_EQ(std::string(menu.file.header.title), title);
    for (int i = 0; i < long_texts; ++i) EXPECT_EQ(std::string(menu.item_command_text[i]), letters(496, 'a' + i));
    EXPECT_EQ(menu.file.body.colour[1], 0);
  }
  TempDir source;
  TempDir drive;
  test_support::Mount mount;
};

TEST_F(SaveFailures, ReadOnlyFileStaysAndItsCopyBecomesTheBackup) {
  map();
  drive.make_file("MAIN.MNU", "old menu");
  drive.make_file("MAIN.bak", "older menu");
  drive.set_mode("MAIN.MNU", 0444);
  fill_model("new", 0);
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(row23().rfind("メニューファイル生成エラー 13 MAIN.MNU", 0), 0u) << row23();
  EXPECT_EQ(drive.content("MAIN.MNU"), "old menu");
  EXPECT_EQ(drive.content("MAIN.bak"), "old menu");
  expect_model("new", 0);
}

TEST_F(SaveFailures, WriteProtectedDriveTouchesNothing) {
  source.make_file("MAIN.MNU", "old menu");
  source.make_file("MAIN.bak", "older menu");
  if (!mount_read_only()) GTEST_SKIP() << "a read-only bind mount was refused (" << std::strerror(errno) << ")";
  map();
  fill_model("new", 0);
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(row23().rfind("メニューファイル生成エラー 13 MAIN.MNU", 0), 0u) << row23();
  EXPECT_EQ(source.content("MAIN.MNU"), "old menu");
  EXPECT_EQ(source.content("MAIN.bak"), "older menu");
  expect_model("new", 0);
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
  EXPECT_EQ(row23().rfind("メニューファイル生成エラー 2 SUB\\MAIN.MNU", 0), 0u) << row23();
  EXPECT_FALSE(drive.exists("SUB"));
  expect_model("new", 0);
}

// tmpfs counts whole pages of 4096 bytes.
constexpr const char* kFourPages = "size=16k";
constexpr const char* kFivePages = "size=20k";

TEST_F(SaveFailures, FullDiskAfterTheBackupPutsTheOldFileBack) {
  std::string old_file = bytes_saved("old", 0);  // one page
  if (!mount_tmpfs(kFourPages)) GTEST_SKIP() << "mounting a tmpfs was refused (" << std::strerror(errno) << ")";
  map();
  drive.make_file("MAIN.MNU", old_file);
  drive.make_file("MAIN.bak", "older menu");
  drive.make_file("FILLER", std::string(4096, 'f'));
  fill_model("new", 8);  // 9434 bytes: three pages, one more than there is room for
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(row23().rfind("メニューファイル書込みエラー 28", 0), 0u) << row23();
  EXPECT_TRUE(same(drive.content("MAIN.bak"), old_file));
  EXPECT_TRUE(same(drive.content("MAIN.MNU"), old_file));
  expect_model("new", 8);
}

TEST_F(SaveFailures, FullDiskForTheBackupLeavesTheFileAlone) {
  std::string old_file = bytes_saved("old", 5);  // 6362 bytes: two pages
  if (!mount_tmpfs(kFivePages)) GTEST_SKIP() << "mounting a tmpfs was refused (" << std::strerror(errno) << ")";
  map();
  drive.make_file("MAIN.MNU", old_file);
  drive.make_file("FILLER", std::string(3 * 4096, 'f'));
  fill_model("new", 8);  // would fit once the old file is emptied, but then nothing would hold the old bytes
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(row23().rfind("メニューファイル書込みエラー 28", 0), 0u) << row23();
  EXPECT_TRUE(same(drive.content("MAIN.MNU"), old_file));
  EXPECT_FALSE(drive.exists("MAIN.bak"));  // no half backup is left to pass for one
  expect_model("new", 8);
  std::filesystem::remove(drive.host("FILLER"));
  EXPECT_EQ(save_menu("MAIN"), 0);  // room again: the user's second try works
  EXPECT_TRUE(same(drive.content("MAIN.bak"), old_file));
  EXPECT_EQ(drive.content("MAIN.MNU").size(), 9434u);
}

TEST_F(SaveFailures, ShortWriteReportsTheFullDisk) {
  if (!mount_tmpfs(kFourPages)) GTEST_SKIP() << "mounting a tmpfs was refused (" << std::strerror(errno) << ")";
  map();
  drive.make_file("FILLER", std::string(8192, 'f'));
  fill_model("new", 8);  // a new menu: no backup to make, and a page short
  platform::clib::errno_ref() = 0;
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(platform::clib::last_errno(), platform::clib::kENOSPC);
  EXPECT_EQ(row23().rfind("メニューファイル書込みエラー 28", 0), 0u) << row23();
  EXPECT_FALSE(drive.exists("MAIN.MNU"));  // no half-written menu is left behind
  expect_model("new", 8);
}

}  // namespace
