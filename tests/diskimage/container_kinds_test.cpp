// The containers of emulators and imaging tools: each kind known by its
// content, its volume read and written in place, and what was written
// refereed on the volume taken back out in LBA order by our own reader
// (fsck.fat, mtools), with nothing of the file changed but the data of
// sectors (and, for FDD, the map entries and appended data of sectors
// written for the first time). Several disks in one D88 file, the
// write-protect flags, HDD and THD files shorter than their disks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/floppy_fixture.h"
#include "tests/support/image_fixture.h"

namespace {

namespace img = platform::image;
using image_test::FloppyKind;
using image_test::FloppySpec;
using image_test::read_all;
using image_test::Scratch;
using image_test::VolumeSpec;
using image_test::Wrap;

// A 2HD floppy volume (77 cylinders, 2 heads, 8 sectors of 1,024 bytes) with OLD.TXT on it.
std::string floppy_volume_bytes(const Scratch& scratch, const FloppySpec& shape, const std::string& text = "written before") {
  std::string volume = scratch.path("volume");
  std::remove(volume.c_str());
  uint64_t bytes = uint64_t{shape.cylinders} * shape.heads * shape.sectors * shape.sector_bytes;
  std::string geometry = "-g " + std::to_string(shape.heads) + "/" + std::to_string(shape.sectors);
  EXPECT_TRUE(image_test::make_volume(volume, {12, static_cast<int>(shape.sector_bytes), bytes, 1, 192, "FLOPPY", geometry}));
  image_test::put_file(scratch.path("old"), text);
  image_test::mcopy_in(volume, 0, scratch.path("old"), "::/OLD.TXT");
  return image_test::file_bytes(volume);
}

struct FloppyCase {
  const char* what;
  FloppySpec shape;
  const char* container;
};

const std::vector<FloppyCase>& floppy_cases() {
  static const std::vector<FloppyCase> cases = [] {
    FloppySpec d88{FloppyKind::kD88};
    FloppySpec d88_old = d88;
    d88_old.old_d88_header = true;
    d88_old.reversed = true;
    FloppySpec nfd0{FloppyKind::kNfd0};
    FloppySpec nfd1{FloppyKind::kNfd1};
    nfd1.reversed = true;
    FloppySpec fdd{FloppyKind::kFdd};
    FloppySpec fdd_whole = fdd;
    fdd_whole.fill_sectors = false;
    FloppySpec dim{FloppyKind::kDim};
    FloppySpec dim_2hq{FloppyKind::kDim, 80, 2, 18, 512};
    dim_2hq.dim_media = 9;
    FloppySpec d88_2dd{FloppyKind::kD88, 80, 2, 9, 512};
    return std::vector<FloppyCase>{
        {"D88 2HD", d88, "D88"},
        {"D88 of the old header, sectors from the highest id down", d88_old, "D88"},
        {"D88 2DD of 512-byte sectors", d88_2dd, "D88"},
        {"NFD r0", nfd0, "NFD r0"},
        {"NFD r1, sectors from the highest id down", nfd1, "NFD r1"},
        {"FDD with sectors stored as their fill byte", fdd, "FDD"},
        {"FDD with every sector stored", fdd_whole, "FDD"},
        {"DIM 2HD", dim, "DIM"},
        {"DIM 2HQ", dim_2hq, "DIM"},
    };
  }();
  return cases;
}

TEST(FloppyContainers, AreKnownByTheirContentAndWrittenInPlace) {
  SKIP_WITHOUT_REFEREES();
  for (const FloppyCase& c : floppy_cases()) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    std::string image = scratch.path("floppy.img");  // the name says nothing
    image_test::put_file(image, image_test::floppy_image(floppy_volume_bytes(scratch, c.shape), c.shape));
    std::string before = image_test::file_bytes(image);

    img::ImageInfo info;
    std::string message;
    ASSERT_EQ(img::describe_image(image.c_str(), &info, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(info.container, c.container);
    ASSERT_EQ(info.disks.size(), 1u);
    EXPECT_TRUE(info.disks[0].floppy);
    EXPECT_EQ(info.sector_bytes, c.shape.sector_bytes);
    ASSERT_EQ(info.partitions.size(), 1u);
    EXPECT_TRUE(info.partitions[0].fat);
    EXPECT_EQ(info.partitions[0].type, "FAT12");
    {
      std::unique_ptr<img::Volume> v;
      ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
      EXPECT_FALSE(v->write_protected());
      EXPECT_EQ(read_all(*v, "OLD.TXT"), "written before");
      EXPECT_EQ(image_test::write_all(*v, "NEW.TXT", std::string(5000, 'n')), 0);
      EXPECT_EQ(v->make_dir("A DIRECTORY"), 0);
      EXPECT_EQ(image_test::write_all(*v, "A DIRECTORY\\INSIDE.TXT", "inside"), 0);
      EXPECT_EQ(v->remove("OLD.TXT"), 0);
    }
    std::string after = image_test::file_bytes(image);
    if (c.shape.kind != FloppyKind::kFdd) {
      EXPECT_EQ(after.size(), before.size());
    }
    EXPECT_EQ(image_test::changes_outside_data(before, after, c.shape), "");
    std::string volume = scratch.path("extracted");
    image_test::put_file(volume, image_test::floppy_volume(after, c.shape));
    EXPECT_EQ(image_test::fsck_volume(image_test::file_bytes(volume)), "");
    EXPECT_EQ(image_test::mtype(volume, 0, "::/NEW.TXT"), std::string(5000, 'n'));
    EXPECT_EQ(image_test::mtype(volume, 0, "::/A DIRECTORY/INSIDE.TXT"), "inside");
    EXPECT_EQ(image_test::mtype(volume, 0, "::/OLD.TXT"), "<missing>");
  }
}

// An FDD sector stored as its fill byte reads as that byte; written, its
// data goes to the end of the file and its entry points there, and the file
// grows by that sector alone.
TEST(FloppyContainers, AnFddSectorWrittenForTheFirstTimeIsAppended) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  FloppySpec shape{FloppyKind::kFdd};
  std::string image = scratch.path("floppy.fdd");
  image_test::put_file(image, image_test::floppy_image(floppy_volume_bytes(scratch, shape), shape));
  uint64_t size = image_test::file_bytes(image).size();
  {
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(image_test::write_all(*v, "ONE.TXT", std::string(1024, 'x')), 0);  // one cluster of one sector
  }
  std::string after = image_test::file_bytes(image);
  // The data sector, and the root directory's sector: the FAT sectors were stored already.
  EXPECT_EQ(after.size(), size + 1024);
  EXPECT_EQ(after.substr(size, 1024), std::string(1024, 'x'));
  image_test::put_file(scratch.path("extracted"), image_test::floppy_volume(after, shape));
  EXPECT_EQ(image_test::mtype(scratch.path("extracted"), 0, "::/ONE.TXT"), std::string(1024, 'x'));
}

TEST(FloppyContainers, ADiskOfAD88FileOfSeveralIsChosenByItsNumber) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image;
  std::vector<uint64_t> starts;
  for (int d = 1; d <= 3; ++d) {
    FloppySpec shape{FloppyKind::kD88};
    shape.name = "DISK " + std::to_string(d);
    shape.write_protect = d == 3;
    starts.push_back(image.size());
    image += image_test::floppy_image(floppy_volume_bytes(scratch, shape, "disk " + std::to_string(d)), shape);
  }
  std::string path = scratch.path("games.d88");
  image_test::put_file(path, image);

  img::ImageInfo info;
  std::string message;
  ASSERT_EQ(img::describe_image(path.c_str(), &info, &message), img::OpenError::kNone) << message;
  ASSERT_EQ(info.disks.size(), 3u);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(info.disks[d].number, d + 1);
    EXPECT_EQ(info.disks[d].name, "DISK " + std::to_string(d + 1));
    EXPECT_EQ(info.disks[d].media, "2HD");
    EXPECT_EQ(info.disks[d].write_protected, d == 2);
  }
  std::unique_ptr<img::Volume> v[3];
  for (int d = 0; d < 3; ++d) {
    ASSERT_EQ(img::Volume::open(path.c_str(), d + 1, 0, &v[d], &message), img::OpenError::kNone) << message;
    EXPECT_EQ(read_all(*v[d], "OLD.TXT"), "disk " + std::to_string(d + 1));
  }
  std::unique_ptr<img::Volume> first;
  ASSERT_EQ(img::Volume::open(path.c_str(), 0, 0, &first, &message), img::OpenError::kNone) << message;
  EXPECT_EQ(read_all(*first, "OLD.TXT"), "disk 1");
  EXPECT_NE(v[0]->offset(), v[1]->offset());
  std::unique_ptr<img::Volume> none;
  EXPECT_EQ(img::Volume::open(path.c_str(), 4, 0, &none, &message), img::OpenError::kNoDisk);
  EXPECT_EQ(message, path + ": the image has no disk 4 (it holds 3 disks)");

  EXPECT_EQ(image_test::write_all(*v[1], "SECOND.TXT", "on disk 2"), 0);
  EXPECT_TRUE(v[2]->write_protected());
  int f;
  EXPECT_EQ(v[2]->create("THIRD.TXT", 0, false, &f), platform::dos::kWriteProtected);
  for (auto& volume : v) volume.reset();
  first.reset();

  std::string after = image_test::file_bytes(path);
  ASSERT_EQ(after.size(), image.size());
  EXPECT_EQ(after.substr(0, starts[1]), image.substr(0, starts[1]));
  EXPECT_EQ(after.substr(starts[2]), image.substr(starts[2]));
  FloppySpec shape{FloppyKind::kD88};
  image_test::put_file(scratch.path("second"), image_test::floppy_volume(after, shape, 2));
  EXPECT_EQ(image_test::mtype(scratch.path("second"), 0, "::/SECOND.TXT"), "on disk 2");
  EXPECT_EQ(image_test::fsck_volume(image_test::file_bytes(scratch.path("second"))), "");
}

// The containers' write-protect flags make a write-protected drive: reads
// work, writes fail as on a protected floppy, and the file stays as it was.
TEST(FloppyContainers, TheWriteProtectFlagProtectsTheDisk) {
  SKIP_WITHOUT_REFEREES();
  for (FloppyKind kind : {FloppyKind::kD88, FloppyKind::kNfd0, FloppyKind::kNfd1}) {
    SCOPED_TRACE(image_test::floppy_kind_name(kind));
    Scratch scratch;
    FloppySpec shape{kind};
    shape.write_protect = true;
    std::string image = scratch.path("protected");
    image_test::put_file(image, image_test::floppy_image(floppy_volume_bytes(scratch, shape), shape));
    std::string before = image_test::file_bytes(image);
    img::ImageInfo info;
    std::string message;
    ASSERT_EQ(img::describe_image(image.c_str(), &info, &message), img::OpenError::kNone) << message;
    EXPECT_TRUE(info.disks[0].write_protected);
    std::unique_ptr<img::Volume> v;
    ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    EXPECT_TRUE(v->write_protected());
    EXPECT_EQ(read_all(*v, "OLD.TXT"), "written before");
    int f;
    EXPECT_EQ(v->create("NEW.TXT", 0, false, &f), platform::dos::kWriteProtected);
    EXPECT_EQ(v->make_dir("NEW"), platform::dos::kWriteProtected);
    ASSERT_EQ(v->open_file("OLD.TXT", img::kModeReadWrite, &f), 0);
    uint32_t done;
    EXPECT_EQ(v->write(f, "x", 1, &done), platform::dos::kWriteProtected);
    v->close(f);
    v.reset();
    EXPECT_TRUE(image_test::file_bytes(image) == before);
  }
}

// --- hard disks whose files grow ----------------------------------------------------

struct GrowingCase {
  const char* what;
  Wrap wrap;
  uint32_t sector_bytes, heads, sectors;
  bool table_in_sector_1;
  const char* container;
};

// HDD and THD files may end before their disks: what lies past the end
// reads as zeros, and only what is written is allocated.
TEST(HardDiskContainers, AFileShorterThanItsDiskGrowsOnlyWhereItIsWritten) {
  SKIP_WITHOUT_REFEREES();
  const GrowingCase cases[] = {
      {"HDD", Wrap::kHdd, 512, 8, 17, false, "HDD"},
      {"HDD of 1,024-byte sectors", Wrap::kHdd, 1024, 8, 17, false, "HDD"},
      {"THD", Wrap::kThd, 256, 8, 33, false, "THD"},
      {"THD with its table in sector 1", Wrap::kThd, 256, 8, 33, true, "THD"},
  };
  for (const GrowingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    std::string volume = scratch.path("volume");
    constexpr uint64_t kBytes = 20 * 1024 * 1024;
    ASSERT_TRUE(image_test::make_volume(volume, {16, 512, kBytes, 4, 0, "GROWS", ""}));
    image_test::put_file(scratch.path("old"), "written before");
    image_test::mcopy_in(volume, 0, scratch.path("old"), "::/OLD.TXT");
    // The file holds the disk up to the end of the volume's root directory.
    std::string image = scratch.path("disk");
    image_test::DiskSpec disk{c.wrap, c.sector_bytes, c.heads, c.sectors, {volume}, false};
    disk.table_in_sector_1 = c.table_in_sector_1;
    uint64_t offset = image_test::write_image(image, disk)[0];
    std::string meta = image_test::metadata_bytes(image, offset);
    uint64_t data_start = offset + meta.size();
    disk.file_bytes = data_start + 4 * 512;  // and OLD.TXT's cluster
    image_test::write_image(image, disk);

    img::ImageInfo info;
    std::string message;
    ASSERT_EQ(img::describe_image(image.c_str(), &info, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(info.container, c.container);
    EXPECT_EQ(info.table, "PC-98");
    ASSERT_EQ(info.partitions.size(), 1u);
    EXPECT_EQ(info.partitions[0].offset, offset);
    EXPECT_GE(info.partitions[0].size, kBytes);
    {
      std::unique_ptr<img::Volume> v;
      ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
      EXPECT_EQ(read_all(*v, "OLD.TXT"), "written before");
      uint32_t spc, bps, avail, total;
      ASSERT_EQ(v->free_space(&spc, &bps, &avail, &total), 0);
      EXPECT_GT(avail, 10000u);
      // The directory's cluster (journaled) is the first one free, where the
      // file ends; the new file's (written straight into free space) lie beyond.
      EXPECT_EQ(v->make_dir("NEWDIR"), 0);
      EXPECT_EQ(image_test::write_all(*v, "NEWDIR\\NEW.TXT", std::string(3000, 'n')), 0);
    }
    uint64_t grown = image_test::file_bytes(image).size();
    EXPECT_GT(grown, disk.file_bytes);
    EXPECT_LE(grown, disk.file_bytes + 3 * 4 * 512);  // the directory's cluster and the new file's two
    EXPECT_EQ(image_test::mtype(image, offset, "::/NEWDIR/NEW.TXT"), std::string(3000, 'n'));
    EXPECT_EQ(image_test::mtype(image, offset, "::/OLD.TXT"), "written before");
    EXPECT_EQ(image_test::fsck_problems(image, offset, kBytes), "");
    EXPECT_FALSE(image_test::file_bytes(image + ".journal").size());  // every change went into the image
  }
}

// A file that ends inside a directory's sector: the sector's new entry
// goes into the journal with the old bytes that are there, and the
// checkpoint must find the sector as the journal took it, whether the file
// still ends inside it or has grown past it meanwhile.
TEST(HardDiskContainers, AFileThatEndsInsideASectorGrowsPastIt) {
  SKIP_WITHOUT_REFEREES();
  for (Wrap wrap : {Wrap::kHdd, Wrap::kThd}) {
    SCOPED_TRACE(wrap == Wrap::kHdd ? "HDD" : "THD");
    Scratch scratch;
    std::string volume = scratch.path("volume");
    constexpr uint64_t kBytes = 20 * 1024 * 1024;
    ASSERT_TRUE(image_test::make_volume(volume, {16, 512, kBytes, 4, 0, "", ""}));
    image_test::mmd(volume, 0, "::/DIR");  // cluster 2: right after the root directory
    std::string image = scratch.path("disk");
    image_test::DiskSpec disk{wrap, 512, 8, 17, {volume}, false};
    uint64_t offset = image_test::write_image(image, disk)[0];
    disk.file_bytes = offset + image_test::metadata_bytes(image, offset).size() + 100;  // past "." and ".."
    image_test::write_image(image, disk);
    for (int session = 0; session < 2; ++session) {
      std::unique_ptr<img::Volume> v;
      std::string message;
      ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
      if (session == 0) {
        EXPECT_EQ(v->make_dir("DIR\\SUB"), 0);
      } else {
        EXPECT_EQ(image_test::write_all(*v, "DIR\\NEW.TXT", std::string(30000, 'n')), 0);
      }
      v.reset();
      EXPECT_FALSE(image_test::file_bytes(image + ".journal").size()) << "session " << session;
    }
    EXPECT_EQ(image_test::mtype(image, offset, "::/DIR/NEW.TXT"), std::string(30000, 'n'));
    EXPECT_EQ(image_test::mdir_names(image, offset, "::/DIR"), (std::vector<std::string>{"NEW.TXT", "SUB/"}));
    EXPECT_EQ(image_test::fsck_problems(image, offset, kBytes), "");
  }
}

}  // namespace
