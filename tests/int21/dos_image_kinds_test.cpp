// Every kind of image under every FAT type it can hold: one script of the
// programs' DOS calls gives on each the same results as on a host
// directory, and the volume taken back out of the image (in LBA order, by
// our own reader of the container) is refereed by mtools and fsck.fat; a
// floppy container keeps its size (FDD: grows by appended sectors) and
// changes nowhere but in its sectors' data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "int21/dos.h"
#include "terminal/headless.h"
#include "tests/support/dos_script.h"
#include "tests/support/floppy_fixture.h"
#include "tests/support/image_fixture.h"
#include "tests/support/temp_drives.h"

namespace {

using image_test::FloppyKind;
using image_test::FloppySpec;
using image_test::Scratch;
using image_test::Wrap;

struct Shape {
  int fat;
  uint64_t bytes;
  int sector_bytes;
};
constexpr Shape kFat12{12, 4 * 1024 * 1024, 512};
constexpr Shape kFat16{16, 16 * 1024 * 1024, 512};
constexpr Shape kFat32{32, 40 * 1024 * 1024, 512};

// A hard-disk kind (linear in its file) or a floppy container.
struct KindCase {
  const char* kind;
  Shape shape;
  Wrap wrap = Wrap::kBare;
  bool floppy = false;
  FloppySpec floppy_shape = {};
};

std::vector<KindCase> kind_cases() {
  std::vector<KindCase> cases;
  const std::pair<const char*, Wrap> disks[] = {{"bare volume", Wrap::kBare}, {"HDI", Wrap::kHdi}, {"NHD", Wrap::kNhd},
                                                {"raw PC-98 disk", Wrap::kPc98}, {"MBR disk", Wrap::kMbr},
                                                {"HDD", Wrap::kHdd},           {"THD", Wrap::kThd}};
  for (const auto& [name, wrap] : disks) {
    for (const Shape& shape : {kFat12, kFat16, kFat32}) cases.push_back({name, shape, wrap});
  }
  FloppySpec floppy_2hd{FloppyKind::kD88};
  cases.push_back({"FDI", {12, 1232 * 1024, 1024}, Wrap::kFdi});
  // Floppies of 80 cylinders of 26 sectors of 512 bytes hold just enough clusters for FAT16.
  FloppySpec floppy_26{FloppyKind::kD88, 80, 2, 26, 512};
  for (FloppyKind kind : {FloppyKind::kD88, FloppyKind::kNfd0, FloppyKind::kNfd1, FloppyKind::kFdd}) {
    floppy_2hd.kind = kind;
    floppy_26.kind = kind;
    cases.push_back({image_test::floppy_kind_name(kind), {12, 1232 * 1024, 1024}, Wrap::kBare, true, floppy_2hd});
    cases.push_back({image_test::floppy_kind_name(kind), {16, 80 * 2 * 26 * 512, 512}, Wrap::kBare, true, floppy_26});
  }
  floppy_2hd.kind = FloppyKind::kDim;
  cases.push_back({"DIM", {12, 1232 * 1024, 1024}, Wrap::kBare, true, floppy_2hd});
  return cases;
}

// The volume file of a case: mkfs.fat's, in the floppy's geometry for a floppy.
bool make_volume(const std::string& path, const KindCase& c) {
  std::string extra = c.floppy ? "-g " + std::to_string(c.floppy_shape.heads) + "/" + std::to_string(c.floppy_shape.sectors) : "";
  int cluster = c.shape.fat == 16 && c.floppy ? 1 : 0;
  return image_test::make_volume(path, {c.shape.fat, c.shape.sector_bytes, c.shape.bytes, cluster, 0, "", extra});
}

TEST(ImageKinds, TheProgramsCallsGiveWhatTheyGiveOnAHostDirectory) {
  SKIP_WITHOUT_REFEREES();
  platform::headless::install();
  dos_test::TempDir host;
  dos_test::TempDir other;
  dos_test::map_drives("A=" + host.path() + ";B=" + other.path(), host.path());
  std::vector<std::string> on_host = dos_script::run_script();
  for (const KindCase& c : kind_cases()) {
    SCOPED_TRACE(std::string(c.kind) + ", FAT" + std::to_string(c.shape.fat));
    Scratch scratch;
    std::string volume = scratch.path("volume");
    ASSERT_TRUE(make_volume(volume, c));
    std::string image = scratch.path("image");
    uint64_t offset = 0;
    if (c.floppy) {
      image_test::put_file(image, image_test::floppy_image(image_test::file_bytes(volume), c.floppy_shape));
    } else {
      offset = image_test::write_image(image, {c.wrap, 512, 8, 17, {volume}, false})[0];
    }
    std::string before = image_test::file_bytes(image);
    dos_test::map_drives("A=" + image + ";B=" + other.path(), host.path());
    std::vector<std::string> on_image = dos_script::run_script();
    dos_test::map_drives("A=" + host.path(), host.path());  // lets the image go

    ASSERT_EQ(on_host.size(), on_image.size());
    for (size_t i = 0; i < on_host.size(); ++i) EXPECT_EQ(on_image[i], on_host[i]);
    std::string after = image_test::file_bytes(image);
    std::string out = scratch.path("out");
    if (c.floppy) {
      image_test::put_file(out, image_test::floppy_volume(after, c.floppy_shape).substr(0, c.shape.bytes));
      if (c.floppy_shape.kind != FloppyKind::kFdd) {
        EXPECT_EQ(after.size(), before.size());
      }
      EXPECT_EQ(image_test::changes_outside_data(before, after, c.floppy_shape), "");
    } else {
      image_test::put_file(out, image_test::file_bytes(image, offset, c.shape.bytes));
    }
    EXPECT_EQ(image_test::mtype(out, 0, "::/MAIN.MNU"), std::string("hello\0\0", 7));
    EXPECT_EQ(image_test::mtype(out, 0, "::/SUB/TIMED.TXT"), "timed");
    EXPECT_EQ(image_test::mtime(out, 0, "::/SUB/TIMED.TXT"), "2010-07-09 10:20:30");
    EXPECT_EQ(image_test::mdir_names(out, 0, "::/SUB"), std::vector<std::string>{"TIMED.TXT"});
    EXPECT_EQ(image_test::fsck_volume(image_test::file_bytes(out)), "");
  }
}

}  // namespace
