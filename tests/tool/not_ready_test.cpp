// A drive that is not ready says why on row 23, in the editor's message
// style, the first time the user reaches it: f6 into it, a load from it,
// a registration on it (an image that another program took meanwhile);
// the next time the operation's own message follows. The whole reason
// waits for standard error at the end unless start-up wrote it.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <memory>
#include <string>

#include "int21/dos.h"
#include "terminal/headless.h"
#include "tests/support/image_fixture.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_drives.h"
#include "tests/tool/zorve_fixture.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;

std::string row23() { return test::picture(0, 23, 68, 23); }
// A row-23 message: the text, then blanks to 69 cells (a character beyond
// ASCII takes two).
std::string message(const std::string& utf8) {
  size_t cells = 0;
  for (unsigned char c : utf8) cells += c < 0x80 ? 1 : (c & 0xC0) == 0xC0 ? 2 : 0;
  return utf8 + std::string(69 - cells, ' ') + "\n";
}

class NotReady : public ZorveTest {
 protected:
  void SetUp() override {
    ZorveTest::SetUp();
    char a[4096];
    ASSERT_EQ(platform::dos::host_path("A:\\", a, sizeof a), 0);
    host_ = a;
    notes_ = scratch_.path("notes.txt");
    image_test::put_file(notes_, "not a disk image");
  }
  void map(const std::string& more) { dos_test::map_drives("A=" + host_ + ";" + more, host_); }

  image_test::Scratch scratch_;
  std::string host_;
  std::string notes_;
};

TEST_F(NotReady, F6IntoADriveThatIsNotReadySaysWhyTheFirstTime) {
  map("B=" + notes_ + ";C=" + scratch_.path("gone"));
  std::string first, second, third;
  then("<F3><F6>B:\\SUB<RET>");
  then([&] { first = row23(); });
  then("<RET>");
  then([&] { second = row23(); });
  then("<ESC>");
  then("<F6>C:\\DIR<RET>");
  then([&] { third = row23(); });
  then("<ESC>");
  then("<F3>");
  EXPECT_EQ(run({"/H=A:\\", "A:\\MAIN"}), 1);
  EXPECT_EQ(first, message("B: ドライブの準備が出来ていません（ディスクイメージではありません）"));
  EXPECT_EQ(second, message("ディレクトリが見つかりません"));
  EXPECT_EQ(third, message("C: ドライブの準備が出来ていません（ディレクトリがありません）"));
  EXPECT_EQ(headless::beep_count(), 3);
  std::vector<std::string> at_exit = platform::dos::not_ready_lines_at_exit();
  ASSERT_EQ(at_exit.size(), 2u);
  EXPECT_EQ(at_exit[0], "B: is not ready: " + notes_ + ": not a disk image (neither a FAT volume, FDI, HDI, NHD, HDD, "
                        "THD, D88, NFD, FDD or DIM, nor a disk with a PC-98 or MBR partition table)");
  EXPECT_EQ(at_exit[1], "C: is not ready: " + scratch_.path("gone") + ": no such directory");
}

// The load of a menu on a drive that is not ready shows the empty menu, as
// before, and row 23 says why; a malformed mapping names it.
TEST_F(NotReady, ALoadFromADriveThatIsNotReadySaysWhy) {
  map("B=" + notes_ + "#x");
  std::string shown;
  then([&] { shown = row23(); });
  then("<F3><F3>");
  EXPECT_EQ(run({"/H=A:\\", "B:\\MAIN"}), 1);
  EXPECT_EQ(shown, message("B: ドライブの準備が出来ていません（割り当ての指定が不正です）"));
  EXPECT_EQ(headless::beep_count(), 1);
}

// An image that was ready, taken by another program while the shell ran:
// the registration says why instead of the backup's error number, once.
TEST_F(NotReady, ARegistrationOnAnImageThatAnotherProgramTookSaysWhy) {
  SKIP_WITHOUT_REFEREES();
  std::string volume = scratch_.path("volume");
  ASSERT_TRUE(image_test::make_volume(volume, {16, 512, 8 * 1024 * 1024, 1, 0, "", ""}));
  std::string image = scratch_.path("main.hdi");
  uint64_t at = image_test::write_image(image, {image_test::Wrap::kHdi, 512, 8, 17, {volume}, false})[0];
  image_test::mcopy_in(image, at, host_ + "/MAIN.MNU", "::/MAIN.MNU");
  map("B=" + image);
  std::unique_ptr<image_test::Locker> other;
  headless::on_shell([&](const std::string&, const std::string&) {
    other = std::make_unique<image_test::Locker>(image, F_WRLCK);
  });
  std::string first, second;
  then("<F5>");
  then("<F1>");
  then([&] { first = row23(); });
  then("<F1>");
  then([&] { second = row23(); });
  then("<F3><F3>");
  EXPECT_EQ(run({"/H=A:\\", "B:\\MAIN"}), 1);
  ASSERT_TRUE(other && other->locked());
  EXPECT_EQ(first, message("B: ドライブの準備が出来ていません（ほかのプログラムが使用中です）"));
  EXPECT_EQ(second.rfind("バックアップファイル生成エラー 13", 0), 0u) << second;
  std::vector<std::string> at_exit = platform::dos::not_ready_lines_at_exit();
  ASSERT_EQ(at_exit.size(), 1u);
  EXPECT_EQ(at_exit[0], "B: is not ready: " + image + ": the image is locked for writing by another process");
  other.reset();
  headless::on_shell(nullptr);
}

}  // namespace

}  // namespace tool_test
