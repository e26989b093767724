// ZORVT on disk images of every kind: partitions lists each kind's disks
// and partitions; menus on a drive that is not ready, or whose image cannot
// be read, are named with the reason; and what the image or a menu holds
// (names, titles) reaches the terminal with its control bytes shown as text.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "tests/menutext/zorvt_fixture.h"
#include "tests/support/floppy_fixture.h"
#include "tests/support/image_fixture.h"

namespace {

using image_test::FloppyKind;
using image_test::FloppySpec;
using image_test::Scratch;

class ZorvtImages : public zorvt_test::Zorvt {
 protected:
  void SetUp() override {
    Zorvt::SetUp();
    SKIP_WITHOUT_REFEREES();
    floppy_ = scratch_.path("floppy");
    ASSERT_TRUE(image_test::make_volume(floppy_, {12, 1024, 1232 * 1024, 1, 192, "", "-g 2/8"}));
  }
  // The line of a partition as the listing writes it.
  static std::string line(int n, const char* name, const char* type, uint64_t bytes, const std::string& offset,
                          const char* volume) {
    char text[200];
    std::snprintf(text, sizeof text, "%3d  %-16s  %-13s %12llu %12s  %s\n", n, name, type,
                  static_cast<unsigned long long>(bytes), offset.c_str(), volume);
    return text;
  }
  static constexpr const char* kColumns = " no  name              type                 bytes       offset  volume\n";

  Scratch scratch_;
  std::string floppy_;
};

TEST_F(ZorvtImages, PartitionsOfEveryKind) {
  struct FloppyCase {
    FloppyKind kind;
    bool protect;
    const char* heading;
  } floppies[] = {
      {FloppyKind::kNfd0, true, "NFD r0, a floppy, write-protected, sectors of 1024 bytes"},
      {FloppyKind::kNfd1, false, "NFD r1, a floppy, sectors of 1024 bytes"},
      {FloppyKind::kFdd, false, "FDD, a floppy, sectors of 1024 bytes"},
      {FloppyKind::kDim, false, "DIM, a floppy (2HD), sectors of 1024 bytes"},
      {FloppyKind::kD88, false, "D88, the floppy \"ZORVA TEST\" (2HD), sectors of 1024 bytes"},
  };
  for (const FloppyCase& c : floppies) {
    SCOPED_TRACE(c.heading);
    FloppySpec shape{c.kind};
    shape.write_protect = c.protect;
    std::string image = scratch_.path("floppy.img");
    image_test::put_file(image, image_test::floppy_image(image_test::file_bytes(floppy_), shape));
    EXPECT_EQ(run({"partitions", image}), 0) << errors();
    EXPECT_EQ(printed(), image + ": " + c.heading + "\n" + kColumns + line(1, "", "FAT12", 1261568, "-", "FAT, default"));
  }
  std::string volume = scratch_.path("volume");
  ASSERT_TRUE(image_test::make_volume(volume, {16, 512, 8 * 1024 * 1024, 1, 0, "", ""}));
  for (image_test::Wrap wrap : {image_test::Wrap::kHdd, image_test::Wrap::kThd}) {
    bool hdd = wrap == image_test::Wrap::kHdd;
    SCOPED_TRACE(hdd ? "HDD" : "THD");
    std::string image = scratch_.path("disk.img");
    image_test::DiskSpec disk{wrap, 512, 8, 17, {volume}, false};
    uint64_t at = image_test::write_image(image, disk)[0];
    disk.file_bytes = at + 64 * 1024;  // a file that ends long before its disk
    image_test::write_image(image, disk);
    uint64_t cylinder = hdd ? 8 * 17 * 512 : 8 * 33 * 256;
    uint64_t bytes = (8 * 1024 * 1024 + cylinder - 1) / cylinder * cylinder;
    EXPECT_EQ(run({"partitions", image}), 0) << errors();
    EXPECT_EQ(printed(), image + (hdd ? ": HDD, PC-98 partition table, sectors of 512 bytes\n"
                                      : ": THD, PC-98 partition table, sectors of 256 bytes\n") +
                             kColumns + line(1, "MS-DOS", "FAT16", bytes, std::to_string(at), "FAT, default"));
  }
}

// A D88 file of several disks lists each with the mapping that chooses
// it; names from the image show their control bytes as text.
TEST_F(ZorvtImages, PartitionsOfTheDisksOfAD88File) {
  std::string image;
  const char* names[] = {"GAME A", "GAME\x1b[2J B"};
  for (int d = 0; d < 2; ++d) {
    FloppySpec shape{FloppyKind::kD88};
    shape.name = names[d];
    shape.write_protect = d == 1;
    image += image_test::floppy_image(image_test::file_bytes(floppy_), shape);
  }
  std::string path = scratch_.path("games.d88");
  image_test::put_file(path, image);
  EXPECT_EQ(run({"partitions", path}), 0) << errors();
  EXPECT_EQ(printed(), path + ": D88, 2 disks\n"
                       "disk 1 (" + path + "@1): the floppy \"GAME A\" (2HD), sectors of 1024 bytes\n" + kColumns +
                           line(1, "", "FAT12", 1261568, "-", "FAT, default") +
                           "disk 2 (" + path + "@2): the floppy \"GAME\\u001B[2J B\" (2HD), write-protected, sectors of "
                           "1024 bytes\n" + kColumns + line(1, "", "FAT12", 1261568, "-", "FAT"));
}

// A menu on a drive that is not ready is named with the drive's reason
// (not "Permission denied"); one on an image whose FAT loops, with the
// read fault.
TEST_F(ZorvtImages, MenusOnADriveThatIsNotReadyNameTheReason) {
  menufile::set_up_empty_menu();
  std::strcpy(menufile::menu.file.header.title, "Main");
  ASSERT_EQ(menufile::save_menu("A:\\MAIN"), 0);
  image_test::mcopy_in(floppy_, 0, host("MAIN.MNU"), "::/MAIN.MNU");
  std::string d88 = scratch_.path("menus.d88");
  image_test::put_file(d88, image_test::floppy_image(image_test::file_bytes(floppy_), FloppySpec{FloppyKind::kD88}));
  dos_test::map_drives("A=" + host("") + ";B=" + d88, host(""));
  EXPECT_EQ(run({"map", "B:\\MAIN"}), 0) << errors();
  EXPECT_EQ(printed(), "B:\\MAIN.MNU  Main\n");
  {
    image_test::Locker other(d88, F_WRLCK);
    dos_test::map_drives("A=" + host("") + ";B=" + d88, host(""));
    EXPECT_EQ(run({"show", "B:\\MAIN"}), 1);
    EXPECT_EQ(errors(), "zorvt: B:\\MAIN.MNU: B: is not ready: " + d88 + ": the image is locked for writing by another process\n");
  }
  dos_test::map_drives("A=" + host("") + ";B=" + d88 + "#3", host(""));
  EXPECT_EQ(run({"check", "B:\\MAIN"}), 1);
  EXPECT_EQ(printed(), "B:\\MAIN.MNU: error: the menu cannot be read: B: is not ready: " + d88 +
                           ": the image has no partition 3\n0 menus read, 1 error, 0 notes\n");
  // MAIN.MNU's chain made to come round on itself: its cluster's FAT entry points back at it.
  std::string volume = image_test::floppy_volume(image_test::file_bytes(d88), FloppySpec{FloppyKind::kD88});
  size_t fat = 1024;
  uint32_t first = static_cast<uint8_t>(volume[fat + 3]) | (static_cast<uint8_t>(volume[fat + 4]) & 0x0F) << 8;
  ASSERT_EQ(first, 3u);  // MAIN.MNU is clusters 2-12: cluster 2 points to 3
  volume[fat + 3] = 0x02;  // 2 -> 2
  volume[fat + 4] = static_cast<char>((volume[fat + 4] & 0xF0));
  image_test::put_file(d88, image_test::floppy_image(volume, FloppySpec{FloppyKind::kD88}));
  dos_test::map_drives("A=" + host("") + ";B=" + d88, host(""));
  EXPECT_EQ(run({"show", "B:\\MAIN"}), 1);
  EXPECT_EQ(errors(), "zorvt: B:\\MAIN.MNU: B: read fault (" + d88 + ")\n");
}

// Control bytes of titles and of names read from an image reach the
// terminal as text: an ESC [2J in a name cleared it.
TEST_F(ZorvtImages, CheckAndMapShowControlBytesAsText) {
  menufile::set_up_empty_menu();
  std::strcpy(menufile::menu.file.header.title, "Clear\x1b[2J\x07 here");
  ASSERT_EQ(menufile::save_menu("A:\\MAIN"), 0);
  EXPECT_EQ(run({"map", "A:\\MAIN"}), 0);
  EXPECT_EQ(printed(), "A:\\MAIN.MNU  Clear\\u001B[2J\\u0007 here\n");
  // A lead byte before a control byte is no character: the control byte is escaped all the same.
  std::strcpy(menufile::menu.file.header.title, "Lead\x81\x1b[2J");
  ASSERT_EQ(menufile::save_menu("A:\\MAIN"), 0);
  EXPECT_EQ(run({"map", "A:\\MAIN"}), 0);
  EXPECT_EQ(printed(), "A:\\MAIN.MNU  Lead\x81\\u001B[2J\n");
  // On an image, a menu that no link reaches, whose short name holds an ESC.
  image_test::mcopy_in(floppy_, 0, host("MAIN.MNU"), "::/MAIN.MNU");
  image_test::mcopy_in(floppy_, 0, host("MAIN.MNU"), "::/OLDXY.MNU");
  std::string volume = image_test::file_bytes(floppy_);
  size_t entry = volume.find("OLDXY   MNU");
  ASSERT_NE(entry, std::string::npos);
  volume[entry + 3] = '\x1b';
  std::string fdd = scratch_.path("menus.fdd");
  image_test::put_file(fdd, image_test::floppy_image(volume, FloppySpec{FloppyKind::kFdd}));
  dos_test::map_drives("A=" + host("") + ";B=" + fdd, host(""));
  EXPECT_EQ(run({"check", "B:\\MAIN"}), 0);
  EXPECT_EQ(printed(), "B:\\OLD\\u001BY.MNU: note: no menu of this tree reaches it\n1 menu read, 0 errors, 1 note\n");
}

}  // namespace
