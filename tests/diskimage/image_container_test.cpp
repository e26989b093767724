// Image files told apart by their headers and sizes, their partitions
// listed and chosen, and files that are no image refused untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/image_fixture.h"

namespace {

namespace img = platform::image;
using image_test::DiskSpec;
using image_test::read_all;
using image_test::Scratch;
using image_test::VolumeSpec;
using image_test::Wrap;

// Builds disk images in each supported wrapping, then checks how the image reader tells them
// apart, lists their partitions and opens the chosen one. The tests share one path: make_volume
// formats a FAT volume, mcopy_in puts a known file in it, write_image wraps the volumes and
// returns their offsets, and describe_image and Volume::open must agree with those. A volume has
// to be closed before the image's bytes are patched or the external tools read them. Files that
// are no image are given to the same two calls, which must refuse them and leave nothing behind.
struct ContainerCase {
  const char* what;
  Wrap wrap;
  uint32_t disk_sector_bytes;
  uint32_t heads;
  uint32_t sectors;
  std::vector<VolumeSpec> volumes;
  bool extended;
  const char* container;
  const char* table;
};

const std::vector<ContainerCase>& container_cases() {
  // 77 cylinders of 2 heads and 8 sectors of 1,024 bytes make 1,232 KB, or 1,261,568 bytes.
  static const VolumeSpec k2hd{12, 1024, 1232 * 1024, 1, 192, "", "-M 0xFE -g 2/8"};
  // The size divided by the cluster size must stay above FAT16's floor of 4,085 clusters: 20 MB in
  // clusters of one 2,048-byte sector gives 10,240, less those the FATs and root take. The
  // volume's sectors may also be larger than the disk's, so one here spans four 512-byte disk
  // sectors.
  static const VolumeSpec kFat16x2048{16, 2048, 20 * 1024 * 1024, 1, 0, "MAIN", ""};
  static const VolumeSpec kFat16x512{16, 512, 8 * 1024 * 1024, 2, 0, "", ""};
  static const VolumeSpec kFat16x1024{16, 1024, 10 * 1024 * 1024, 1, 0, "", ""};
  static const VolumeSpec kFat12x512{12, 512, 2 * 1024 * 1024, 0, 0, "", ""};
  static const std::vector<ContainerCase> cases = {
      {"bare 2HD floppy", Wrap::kBare, 1024, 2, 8, {k2hd}, false, "FAT volume", ""},
      {"FDI floppy", Wrap::kFdi, 1024, 2, 8, {k2hd}, false, "FDI", ""},
      {"HDI of 512-byte sectors", Wrap::kHdi, 512, 8, 17, {kFat16x2048}, false, "HDI", "PC-98"},
      {"HDI of 256-byte sectors", Wrap::kHdi, 256, 8, 33, {kFat16x512, kFat12x512}, false, "HDI", "PC-98"},
      {"NHD", Wrap::kNhd, 512, 8, 17, {kFat16x1024, kFat12x512}, false, "NHD", "PC-98"},
      {"raw PC-98 disk", Wrap::kPc98, 512, 8, 17, {kFat16x2048, kFat12x512}, false, "raw disk", "PC-98"},
      {"raw PC-98 disk, 16 heads", Wrap::kPc98, 512, 16, 63, {kFat12x512}, false, "raw disk", "PC-98"},
      {"raw PC-98 disk of 256-byte sectors", Wrap::kPc98, 256, 8, 33, {kFat12x512}, false, "raw disk", "PC-98"},
      {"MBR disk", Wrap::kMbr, 512, 0, 0, {kFat16x512, kFat12x512}, false, "raw disk", "MBR"},
      {"MBR disk with logical partitions", Wrap::kMbr, 512, 0, 0, {kFat12x512, kFat16x512, kFat12x512}, true,
       "raw disk", "MBR"},
  };
  return cases;
}

// Takes each row through building, listing, opening by number, opening by default and a final
// fsck. Offsets and texts are matched by position, so volumes, offsets and numbers must keep the
// same order.
TEST(ImageContainers, AreKnownByTheirHeadersAndEachPartitionOpens) {
  SKIP_WITHOUT_REFEREES();
  for (const ContainerCase& c : container_cases()) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    DiskSpec disk{c.wrap, c.disk_sector_bytes, c.heads, c.sectors, {}, c.extended};
    image_test::put_file(scratch.path("hello"), "");
    for (size_t i = 0; i < c.volumes.size(); ++i) {
      std::string volume = scratch.path("v" + std::to_string(i));
      ASSERT_TRUE(image_test::make_volume(volume, c.volumes[i]));
      // Each volume gets its own text, so that opening the wrong partition shows up as the wrong
      // number.
      image_test::put_file(scratch.path("hello"), "volume " + std::to_string(i + 1));
      image_test::mcopy_in(volume, 0, scratch.path("hello"), "::/HELLO.TXT");
      disk.volumes.push_back(volume);
    }
    // The same neutral name serves for each container, which leaves only the content and size to
    // know it by.
    std::string image = scratch.path("disk.img");
    std::vector<uint64_t> offsets = image_test::write_image(image, disk);

    img::ImageInfo info;
    std::string message;
    ASSERT_EQ(img::describe_image(image.c_str(), &info, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(info.container, c.container);
    EXPECT_EQ(info.table, c.table);
    // The extended partition is listed as an entry of its own: three volumes with logical
    // partitions give four entries.
    ASSERT_EQ(info.partitions.size(), c.volumes.size() + (c.extended ? 1 : 0));
    std::vector<int> numbers;
    for (const platform::image::Partition& p : info.partitions) {
      // The extended entry holds no volume. Skipping it before i is taken keeps numbers[i] in step
      // with volumes[i] and offsets[i], even where the partition numbers have a gap.
      if (p.type == "extended") continue;
      size_t i = numbers.size();
      numbers.push_back(p.number);
      EXPECT_TRUE(p.fat) << p.number;
      EXPECT_EQ(p.offset, offsets[i]) << p.number;
      // A partition may be larger than the volume placed in it, so only the lower bound is fixed.
      EXPECT_GE(p.size, c.volumes[i].bytes) << p.number;
      EXPECT_EQ(p.type, c.volumes[i].fat == 12 ? "FAT12" : "FAT16") << p.number;
      // Entries of an MBR table have no name field, so only the PC-98 ones are checked for it.
      if (std::string(c.table) == "PC-98") {
        EXPECT_EQ(p.name, "MS-DOS");
      }
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
      std::unique_ptr<img::Volume> v;
      ASSERT_EQ(img::Volume::open(image.c_str(), numbers[i], &v, &message), img::OpenError::kNone) << message;
      EXPECT_EQ(read_all(*v, "HELLO.TXT"), "volume " + std::to_string(i + 1));
    }
    std::unique_ptr<img::Volume> first;
    ASSERT_EQ(img::Volume::open(image.c_str(), 0, &first, &message), img::OpenError::kNone) << message;
    // Partition 0 means the first FAT one. The leading backslash and small letters must still find
    // HELLO.TXT.
    EXPECT_EQ(read_all(*first, "\\hello.txt"), "volume 1");
    first.reset();
    for (size_t i = 0; i < c.volumes.size(); ++i) {
      EXPECT_EQ(image_test::fsck_problems(image, offsets[i], c.volumes[i].bytes), "") << "partition " << i + 1;
    }
  }
}

struct FloppyCase {
  const char* what;
  VolumeSpec volume;
};

// Floppies written by systems that put no BPB in their boot sector are
// known by their size and the media byte at the start of their FAT.
TEST(ImageContainers, FloppiesWithoutABpbAreKnownByTheirSize) {
  SKIP_WITHOUT_REFEREES();
  // The 1.2 MB and 720 KB rows share the media byte 0xF9, so only the file's size tells them
  // apart.
  const FloppyCase cases[] = {
      {"PC-98 2HD, 1,024-byte sectors", {12, 1024, 1232 * 1024, 1, 192, "", "-M 0xFE"}},
      {"1.44 MB", {12, 512, 1440 * 1024, 1, 224, "", "-M 0xF0"}},
      {"1.2 MB 2HC", {12, 512, 1200 * 1024, 1, 224, "", "-M 0xF9"}},
      {"720 KB", {12, 512, 720 * 1024, 2, 112, "", "-M 0xF9"}},
      {"640 KB", {12, 512, 640 * 1024, 2, 112, "", "-M 0xFB"}},
  };
  for (const FloppyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    std::string image = scratch.path("floppy.img");
    ASSERT_TRUE(image_test::make_volume(image, c.volume));
    image_test::put_file(scratch.path("old"), "written before");
    image_test::mcopy_in(image, 0, scratch.path("old"), "::/OLD.TXT");
    // Bytes 11 to 61 hold the BPB and the extended fields after it; boot code starts at 62. They
    // are kept because the outside tools need them again below.
    std::string bpb = image_test::file_bytes(image, 11, 51);
    image_test::patch_file(image, 11, std::string(51, '\0'));
    {
      std::unique_ptr<img::Volume> v;
      std::string message;
      ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
      EXPECT_EQ(read_all(*v, "OLD.TXT"), "written before");
      int f;
      uint32_t done;
      ASSERT_EQ(v->create("NEW.TXT", 0, false, &f), 0);
      ASSERT_EQ(v->write(f, "written now", 11, &done), 0);
      ASSERT_EQ(v->close(f), 0);
    }
    EXPECT_EQ(image_test::file_bytes(image, 11, 51), std::string(51, '\0'));  // the boot sector stays as it was
    // The volume is closed by now, and mtools and fsck take the layout from the BPB, so it goes
    // back before they look.
    image_test::patch_file(image, 11, bpb);
    EXPECT_EQ(image_test::mtype(image, 0, "::/NEW.TXT"), "written now");
    EXPECT_EQ(image_test::fsck_problems(image, 0, c.volume.bytes), "");
  }
}

struct NotAnImage {
  const char* what;
  std::string bytes;
};

TEST(ImageContainers, AFileThatIsNoImageIsRefusedByNameAndLeftAlone) {
  std::string noise(300 * 1024, '\0');
  // A fixed formula instead of random bytes gives the same noise on each run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 13) & 0xFF);
  std::string hdi_header(4096, '\0');
  hdi_header[16] = 0x01;  // a header whose sector size is 1
  const NotAnImage cases[] = {
      {"empty", ""},
      {"text", "ZORVA menu notes\r\nnot a disk\r\n"},
      {"noise", noise},
      {"zeros of a 2HD floppy's size", std::string(1261568, '\0')},
      {"an HDI header with no disk", hdi_header + std::string(8192, '\0')},
      {"an NHD signature alone", std::string("T98HDDIMAGE.R0") + std::string(600, '\0')},
  };
  for (const NotAnImage& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    // The extension claims an HDI for each case, and must not be enough to have the file accepted.
    std::string path = scratch.path("not an image.hdi");
    image_test::put_file(path, c.bytes);
    ::chmod(path.c_str(), 0644);
    struct stat before;
    ::stat(path.c_str(), &before);
    std::unique_ptr<img::Volume> v;
    std::string message;
    EXPECT_EQ(img::Volume::open(path.c_str(), 0, &v, &message), img::OpenError::kNotAnImage);
    // The message has to begin with the path, so the user sees which file was refused.
    EXPECT_EQ(message.find(path), 0u) << message;
    EXPECT_NE(message.find("not a disk image"), std::string::npos) << message;
    img::ImageInfo info;
    EXPECT_EQ(img::describe_image(path.c_str(), &info, &message), img::OpenError::kNotAnImage);
    struct stat after;
    ::stat(path.c_str(), &after);
    EXPECT_EQ(image_test::file_bytes(path), c.bytes);
    // The modification time can show a write that put the same bytes back, which comparing
    // contents would miss.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(image_test::file_bytes(path + ".journal").size());
    struct stat journal;
    // An empty journal would pass the size check too, so stat must fail to prove that none was
    // created.
    EXPECT_NE(::stat((path + ".journal").c_str(), &journal), 0);
  }
}

// Damages a disk of two good partitions step by step, checking the error for a partition that is
// not FAT, one that does not exist, and a disk with no FAT partition left.
TEST(ImageContainers, APartitionThatCannotBeUsedIsNamedInTheMessage) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string volume = scratch.path("v");
  ASSERT_TRUE(image_test::make_volume(volume, {12, 512, 1024 * 1024, 0, 0, "", ""}));
  std::string image = scratch.path("disk.img");
  std::vector<uint64_t> offsets = image_test::write_image(image, DiskSpec{Wrap::kPc98, 512, 8, 17, {volume, volume}, false});
  // The second entry becomes a partition of another system, over zeros.
  image_test::patch_file(image, 512 + 32 + 1, std::string(1, '\x94'));
  // With its boot sector zeroed, the second partition has no FAT volume to be found by content
  // either.
  image_test::patch_file(image, offsets[1], std::string(512, '\0'));
  std::unique_ptr<img::Volume> v;
  std::string message;
  EXPECT_EQ(img::Volume::open(image.c_str(), 2, &v, &message), img::OpenError::kNotFat);
  EXPECT_NE(message.find("partition 2 is not a FAT volume (other (0x94))"), std::string::npos) << message;
  EXPECT_EQ(img::Volume::open(image.c_str(), 7, &v, &message), img::OpenError::kNoPartition);
  EXPECT_NE(message.find("has no partition 7"), std::string::npos) << message;
  EXPECT_EQ(img::Volume::open(image.c_str(), 1, &v, &message), img::OpenError::kNone) << message;
  // Closed first, so that no open volume has its boot sector changed under it.
  v.reset();
  image_test::patch_file(image, offsets[0], std::string(512, '\0'));  // the first one's boot sector too
  // No number was asked for, so the search for a FAT partition comes up empty and gives
  // kNoPartition, where naming partition 2 gave kNotFat.
  EXPECT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNoPartition);
  EXPECT_NE(message.find("has no FAT partition"), std::string::npos) << message;
  img::ImageInfo info;
  // The partition table is still intact, so the image can be described although nothing in it can
  // be opened.
  ASSERT_EQ(img::describe_image(image.c_str(), &info, &message), img::OpenError::kNone) << message;
  ASSERT_EQ(info.partitions.size(), 2u);
  EXPECT_EQ(info.partitions[1].type, "other (0x94)");
  // The first entry's type byte was never touched; the flag follows the zeroed boot sector.
  EXPECT_FALSE(info.partitions[0].fat);
}

}  // namespace
