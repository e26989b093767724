// ZORVL run in-process on a floppy image (an FDI of a 1.2 MB 2HD disk,
// 1,024-byte sectors, FAT12): the runtime's temporary files in its
// temporary directory go, read-only and hidden ones too, and everything
// else stays, as mtools reads the disk afterwards; fsck.fat finds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "initializer/zorvl.h"
#include "terminal/headless.h"
#include "tests/support/image_fixture.h"
#include "tests/support/temp_drives.h"

namespace {

using image_test::Scratch;

constexpr uint64_t kFloppy = 1232 * 1024;

TEST(ZorvlOnImage, CleansTheTemporaryDirectoryOfAFloppy) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string volume = scratch.path("floppy");
  ASSERT_TRUE(image_test::make_volume(volume, {12, 1024, kFloppy, 1, 192, "", "-M 0xFE"}));
  std::string image = scratch.path("floppy.fdi");
  uint64_t at = image_test::write_image(image, {image_test::Wrap::kFdi, 1024, 2, 8, {volume}, false})[0];
  const char* gone[] = {"ZORVA.BAT", "ZORVA123.BAT", "ZORVA01.$A$", "ZORVA.$B$", "ZORVA9.$C$", "ZORVA7.BAT"};
  const char* kept[] = {"ZORVAXYZ.TXT", "MENU001.BAT", "ZORVA.CNF", "ZORVA1.$D$", "XZORVA.BAT"};
  image_test::put_file(scratch.path("data"), "data");
  image_test::mmd(image, at, "::/TEMP");
  image_test::mmd(image, at, "::/TEMP/ZORVA2.BAT");  // a directory is no file
  for (const char* n : gone) image_test::mcopy_in(image, at, scratch.path("data"), std::string("::/TEMP/") + n);
  for (const char* n : kept) image_test::mcopy_in(image, at, scratch.path("data"), std::string("::/TEMP/") + n);
  image_test::mcopy_in(image, at, scratch.path("data"), "::/ZORVA1.BAT");  // not in the temporary directory
  std::string attrib = "mattrib -i " + image_test::at_offset(image, at);
  EXPECT_EQ(image_test::run(attrib + " +r ::/TEMP/ZORVA7.BAT").status, 0);
  EXPECT_EQ(image_test::run(attrib + " +h " + image_test::quote("::/TEMP/ZORVA.$B$")).status, 0);

  dos_test::TempDir host;
  dos_test::map_drives("A=" + image, host.path());
  platform::headless::install();
  std::string args[] = {"ZORVL", "/T=A:\\TEMP"};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  EXPECT_EQ(initializer::run_zorvl(2, argv), 0);
  EXPECT_NE(platform::headless::printed_text().find("SUCCESSFULLY INITIALIZED"), std::string::npos);
  dos_test::map_drives("A=" + host.path(), host.path());  // lets the image go

  std::vector<std::string> left = image_test::mdir_names(image, at, "::/TEMP");
  std::vector<std::string> expected = {"MENU001.BAT", "XZORVA.BAT", "ZORVA.CNF", "ZORVA1.$D$", "ZORVA2.BAT/",
                                       "ZORVAXYZ.TXT"};
  EXPECT_EQ(left, expected);
  EXPECT_EQ(image_test::mtype(image, at, "::/ZORVA1.BAT"), "data");
  EXPECT_EQ(image_test::fsck_problems(image, at, kFloppy), "");
}

// A drive that is not ready (or cannot be read) is no success: ZORVL says
// why on standard error and ends with status 1, the image left as it was.
TEST(ZorvlOnImage, ADriveThatIsNotReadyEndsTheRunWithItsReason) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("floppy.fdi");
  std::string volume = scratch.path("floppy");
  ASSERT_TRUE(image_test::make_volume(volume, {12, 1024, kFloppy, 1, 192, "", "-M 0xFE"}));
  image_test::write_image(image, {image_test::Wrap::kFdi, 1024, 2, 8, {volume}, false});
  std::string before = image_test::file_bytes(image);
  dos_test::TempDir host;
  struct Case {
    std::string mapping;
    std::string message;
  } cases[] = {
      {"A=" + image + "#2", "zorvl: /T=A:\\TEMP: A: is not ready: " + image + ": the image has no partition 2\n"},
      {"A=" + image + "#x", "zorvl: /T=A:\\TEMP: A: is not ready: the mapping A=" + image + "#x: \"#x\" is not a partition number (#1 to #99)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapping);
    dos_test::map_drives(c.mapping, host.path());
    platform::headless::install();
    std::string args[] = {"ZORVL", "/T=A:\\TEMP"};
    char* argv[] = {args[0].data(), args[1].data(), nullptr};
    EXPECT_EQ(initializer::run_zorvl(2, argv), 1);
    EXPECT_EQ(platform::headless::printed_text().find("SUCCESSFULLY INITIALIZED"), std::string::npos);
    EXPECT_EQ(platform::headless::error_bytes(), c.message);
  }
  dos_test::map_drives("A=" + host.path(), host.path());
  EXPECT_TRUE(image_test::file_bytes(image) == before);
}

}  // namespace
