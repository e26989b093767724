// Disk errors in the installer: the messages of every critical-error code,
// the drive label in full-width characters, the form's prompt (retry,
// re-input, quit) and the installation's (retry, quit), and a batch file
// that cannot be written whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "installer/disk_errors.h"
#include "installer/install_form.h"
#include "int21/clib.h"
#include "int21/dos_errors.h"
#include "terminal/headless.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/screen_picture.h"
#include "ui/critical_error.h"

namespace installer_test {

namespace {

namespace headless = platform::headless;
namespace fs = std::filesystem;

TEST(DiskErrorText, EveryCriticalCode) {
  const char* expected[] = {
      "ドライブが書き込み禁止です", "ドライブの指定が過っています", "ドライブの準備が出来ていません",
      "ドライブにその他エラーが発生しました", "データＣＲＣエラーが発生しました",
      "ドライブにその他エラーが発生しました", "シークエラーが発生しました", "ディスク・フォーマットが違います",
      "セクターが見つかりません", "ドライブにその他エラーが発生しました", "書き込みに失敗しました",
      "読み出しに失敗しました", "ドライブにその他エラーが発生しました",
  };
  ui::install_critical_handler(1);
  for (int code = 0; code <= 12; ++code) {
    platform::dos::fail_critical(code, 0, platform::dos::Access::Read);
    EXPECT_EQ(utf8(installer::disk_error_text()), expected[code]) << code;
    EXPECT_FALSE(ui::critical_error_pending()) << "the text clears the record";
  }
  // Without a critical error: the C library's text for errno.
  platform::clib::errno_ref() = platform::clib::kENOENT;
  EXPECT_STREQ(installer::disk_error_text(), "No such file or directory");
}

TEST(DriveLabel, FullWidthDriveOfThePath) {
  struct Case {
    const char* path;
    const char* label;
  } cases[] = {
      {"a:\\ZORVA", "ドライブ　Ａ："}, {"Z:", "ドライブ　Ｚ："}, {"\xB1\xDE", "ドライブ　ア゛"}, {"", "ドライブ　"},
  };
  for (const Case& c : cases) {
    installer::set_error_drive(c.path);
    char label[32];
    EXPECT_EQ(utf8(installer::drive_label(label, sizeof label)), c.label) << c.path;
  }
  char small[13];
  installer::set_error_drive("A:");
  EXPECT_EQ(utf8(installer::drive_label(small, sizeof small)), "ドライブ　Ａ");  // cut, never half a character
  char out[64];
  installer::to_full_width(out, sizeof out, " !~\\az09");
  EXPECT_EQ(utf8(out), "　！￣￥ａｚ０９");
}

// The prompt's message area and key-help line, with their attributes.
std::string prompt_picture() {
  std::string out = test::picture(4, 19, 75, 22) + test::picture(0, 24, 79, 24);
  for (int row : {19, 20, 24}) {
    for (int col = 0; col < 80; ++col) out += static_cast<char>(headless::attribute_at(col, row));
  }
  return out;
}
std::string prompt_seen;

class DiskErrors : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    disk.make_dir("B");
    dos_test::map_drives("A=" + disk.path() + ";B=" + disk.host("B"), disk.host("SRC"));
  }
  void TearDown() override {
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
    InstallerTest::TearDown();
  }
  // The drive B: loses its directory: a drive without a disk.
  void eject() { fs::remove_all(disk.host("B")); }
  void insert() { fs::create_directories(disk.host("B")); }
};

TEST_F(DiskErrors, DriveWithoutADiskInTheForm) {
  EXPECT_EQ(run({
                then([this] { eject(); }, "<HOME>B:\\ZORVA<RET>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "ドライブの準備が出来ていません");
                      EXPECT_EQ(message(1), "ドライブ　Ｂ：");
                      EXPECT_EQ(headless::attribute_at(5, 19), 0x41);
                      EXPECT_EQ(key_help(), "    ↵  ：再実行   HOME CLR ：再入力   ESC ：終了");
                      EXPECT_EQ(headless::attribute_at(17, 24), 0xE5);
                    },
                    "<CLR>"),
                // Re-input: the same position with the value as it was typed.
                then(
                    [] {
                      EXPECT_EQ(message(0), "インストール先ディレクトリを指定してください。");
                      EXPECT_STREQ(installer::install_form.install_dir, "B:\\ZORVA");
                      EXPECT_EQ(installer::edit_position, 1);
                    },
                    "<RET>"),
                keys("<RET>"),
                // HOME is not CLR here: the prompt ignores it and stays as it is.
                then([] { prompt_seen = prompt_picture(); }, "<HOME>"),
                then([] { EXPECT_EQ(prompt_picture(), prompt_seen); }, "<CLR>"),
                then([] { EXPECT_EQ(installer::edit_position, 1); }, "<RET>"),
                // Enter repeats the search, now with the disk in.
                then([this] { insert(); }, "<RET>"),
                then([] { EXPECT_EQ(message(0), "作成するメインメニューのファイル名を指定してください。"); }, "<ESC>"),
                keys("<RET>"),
            }),
            0);
}

TEST_F(DiskErrors, QuitFromTheFormsPrompt) {
  EXPECT_EQ(run({then([this] { eject(); }, "<HOME>B:\\ZORVA<RET>"), keys("<ESC>")}), 1);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), "") << r;
}

TEST_F(DiskErrors, RetryDuringTheInstallation) {
  EXPECT_EQ(run({
                keys("<HOME>B:\\ZORVA<RET><U><TAB>"),
                then([this] { eject(); }, "<RET>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "ドライブの準備が出来ていません");
                      EXPECT_EQ(message(1), "ドライブ　Ｂ：");
                      EXPECT_EQ(key_help(), "    ↵  ：再実行   ESC ：終了");
                    },
                    "<CLR>"),  // no re-input here: ignored
                then([this] { insert(); }, "<RET>"),
                keys("<RET>"),  // the menu notice
                keys("<RET>"),  // the final box
            }),
            0);
  EXPECT_EQ(disk.content("B/ZORVA/ZORVA.COM"), system_file_content(0));
  EXPECT_TRUE(disk.exists("AUTOEXEC.BAT"));
}

TEST_F(DiskErrors, QuitDuringTheInstallationLeavesTheRestUndone) {
  disk.make_file("AUTOEXEC.BAT", "old\r\n");
  EXPECT_EQ(run({keys("<HOME>B:\\ZORVA<RET><U><TAB>"), then([this] { eject(); }, "<RET>"), keys("<ESC>")}), 1);
  EXPECT_FALSE(disk.exists("MAIN.MNU"));
  EXPECT_FALSE(disk.exists("AUTOEXEC.OLD"));
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"), "old\r\n");
  for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), "") << r;
}

// Files may not grow past `bytes` from now on (the disk is full).
void limit_file_size(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(DiskErrors, BatchFileThatCannotBeWrittenPutsTheOldOneBack) {
  // Small and large old files: the failure shows in a line's write or in
  // the last flush.
  for (size_t size : {20u, 3000u}) {
    std::string old = "REM " + std::string(size, 'x') + "\r\n";
    disk.make_file("AUTOEXEC.BAT", old);
    fs::remove(disk.host("MAIN.MNU"));
    fs::remove_all(disk.host("ZORVA"));
    headless::install();
    EXPECT_EQ(run({
                  keys("<TAB>"),
                  keys("<RET>"),
                  then([&] { limit_file_size(old.size() + 40); }, "<RET>"),  // at the menu notice
                  then(
                      [] {
                        EXPECT_EQ(message(0), "バッチファイル書き込みに失敗しました。");
                        EXPECT_EQ(message(2), "A:\\AUTOEXEC.BAT");
                        EXPECT_EQ(message(3), "インストールを中断します。");
                      },
                      "<RET>"),
              }),
              0)
        << size;
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(disk.content("AUTOEXEC.BAT"), old) << size;
    EXPECT_FALSE(disk.exists("AUTOEXEC.OLD")) << size;
  }
}

TEST_F(DiskErrors, NewBatchFileThatCannotBeWrittenIsRemoved) {
  EXPECT_EQ(run({keys("<TAB>"), keys("<RET>"), then([] { limit_file_size(60); }, "<RET>"), keys("<RET>")}), 0);
  EXPECT_FALSE(disk.exists("AUTOEXEC.BAT"));
}

}  // namespace

}  // namespace installer_test
