// ZORVX run in-process into a disk image: a chain of 5,000 menus written
// into a directory of a FAT16 partition (the second of an MBR disk), byte
// for byte what the same conversion writes into a host directory, read back
// by mtools; fsck.fat finds nothing on the partition, and the first
// partition is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/zorvx.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/image_fixture.h"
#include "tests/support/temp_drives.h"

namespace {

namespace fs = std::filesystem;
using image_test::Scratch;

constexpr int kItems = 100000;  // 5,000 files of twenty items
constexpr uint64_t kSecond = 32 * 1024 * 1024;

std::string menu_com() {
  std::string text = "%%MENU%%\r\n;five thousand menus\r\n" + std::string("変換の試験"_sj) + "\r\n";
  for (int i = 1; i <= kItems; ++i) {
    std::string n = std::to_string(i);
    text += std::string("項目"_sj) + n + "\x01" + "cd \\apps\\prog" + n + " & prog" + n + " /opt & cd \\\r\n";
  }
  return text;
}

int convert(const std::string& drives, const std::string& cwd) {
  dos_test::map_drives(drives, cwd);
  platform::headless::install();
  std::string args[] = {"ZORVX", "B:\\IN.MNU", "A:\\OUT\\M"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
  return converter::run_zorvx(3, argv);
}

TEST(ZorvxOnImage, AChainOfFiveThousandMenusIntoAFat16Partition) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  dos_test::TempDir host(true);
  host.make_file("in/IN.MNU", menu_com());
  host.make_dir("host/OUT");
  ASSERT_EQ(convert("A=" + host.host("host") + ";B=" + host.host("in"), host.path()), 0);

  std::string first = scratch.path("first");
  std::string second = scratch.path("second");
  ASSERT_TRUE(image_test::make_volume(first, {12, 512, 1024 * 1024, 0, 0, "FIRST", ""}));
  ASSERT_TRUE(image_test::make_volume(second, {16, 512, kSecond, 4, 0, "MENUS", ""}));
  std::string image = scratch.path("disk.img");
  std::vector<uint64_t> at = image_test::write_image(image, {image_test::Wrap::kMbr, 512, 8, 17, {first, second}, false});
  image_test::mmd(image, at[1], "::/OUT");
  std::string first_before = image_test::file_bytes(image, at[0], 1024 * 1024);
  ASSERT_EQ(convert("A=" + image + "#2;B=" + host.host("in"), host.path()), 0);
  dos_test::map_drives("A=" + host.path(), host.path());  // lets the image go

  std::string out = scratch.path("out");
  image_test::Run copied = image_test::run("mcopy -s -n -i " + image_test::at_offset(image, at[1]) + " ::/OUT " +
                                           image_test::quote(out));
  ASSERT_EQ(copied.status, 0) << copied.out;
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(host.host("host/OUT"))) {
    std::string name = e.path().filename().string();
    ASSERT_TRUE(image_test::file_bytes(out + "/" + name) == image_test::file_bytes(e.path().string())) << name;
    ++files;
  }
  EXPECT_EQ(files, 5000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 5000);
  EXPECT_EQ(image_test::fsck_problems(image, at[1], kSecond), "");
  EXPECT_TRUE(image_test::file_bytes(image, at[0], 1024 * 1024) == first_before);
}

// The input or the output on a drive that is not ready: ZORVX's own
// message about the file, then what the drive says.
TEST(ZorvxOnImage, ADriveThatIsNotReadyIsNamedAfterTheMessage) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  dos_test::TempDir host(true);
  host.make_file("in/IN.MNU", "%%MENU%%\r\nTitle\r\nItem\x01" "cd \\\r\n");
  std::string notes = scratch.path("notes.txt");
  image_test::put_file(notes, "not a disk image");
  ASSERT_EQ(convert("A=" + notes + ";B=" + host.host("in"), host.path()), 1);
  std::string printed = platform::headless::printed_bytes();
  std::string expected = "\a" + std::string("出力メニューファイルが生成できません"_sj) + " \"A:\\OUT\\M.MNU\"\n  (A: is not ready: " +
                         notes + ": not a disk image";
  EXPECT_NE(printed.find(expected), std::string::npos) << printed;
  dos_test::map_drives("A=" + host.host("in") + ";B=" + notes, host.path());
  platform::headless::install();
  std::string args[] = {"ZORVX", "B:\\IN.MNU", "A:\\M"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
  EXPECT_EQ(converter::run_zorvx(3, argv), 1);
  printed = platform::headless::printed_bytes();
  expected = std::string("\a入力メニューファイルが見つかりません"_sj) + " \"B:\\IN.MNU\"\n  (B: is not ready: " + notes;
  EXPECT_NE(printed.find(expected), std::string::npos) << printed;
  EXPECT_EQ(image_test::file_bytes(notes), "not a disk image");
}

}  // namespace
