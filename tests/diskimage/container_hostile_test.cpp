// Hostile container headers: offsets past the end, tracks and data that
// point into the header, sizes of 0 and of 2^8 size codes, tracks and
// sectors over the same bytes, disks that never end. Each is refused with a
// clear message, or opens with the bad sectors as read and write faults:
// never a crash or a hang, and never a write outside the sectors' data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/floppy_fixture.h"
#include "tests/support/image_exercise.h"
#include "tests/support/image_fixture.h"
#include "tests/support/le_bytes.h"

namespace {

namespace img = platform::image;
using image_test::FloppyKind;
using image_test::FloppySpec;
using image_test::Scratch;

using image_test::get32;
using image_test::put16;
using image_test::put32;

// What a case expects of the two entry points: describe_image says whether the file is an image at
// all, Volume::open whether a volume in it can be used. The first three values each fix one or
// both answers.
enum class Outcome {
  kRefused,   // not taken for an image at all
  kNoVolume,  // an image, but no volume can be opened
  kOpens,     // a volume opens (some calls may fault)
  // Neither answer is checked. The rules for every case still hold: an error message that starts
  // with the path, no byte changed outside the sectors' data, no journal left behind.
  kAny,
};

// One damaged floppy image. The patch gets the complete bytes of a well-formed image of that kind
// and changes them in place, so it can overwrite fields as well as cut or lengthen the file.
struct HostileCase {
  const char* what;
  FloppyKind kind;
  std::function<void(std::string&)> patch;
  Outcome outcome;
};

// D88: track 0 at 0x2B0, its first sector's header there; a track is 8 x (16 + 1,024) bytes.
constexpr size_t kD88Track = 8 * (16 + 1024);
// File offset of the 16-byte header of sector k, both counted from 0; the sector's 1,024 data
// bytes follow it. Sector 2 of track 10 is at 688 + 10 x 8,320 + 2 x 1,040 = 85,968. It holds only
// while every earlier track has the full eight sectors of 1,024 bytes, so the patches compute it
// on the undamaged layout.
size_t d88_sector(int track, int k) { return 0x2B0 + track * kD88Track + k * (16 + 1024); }
// FDD: the entry of sector k of track t.
size_t fdd_entry(int t, int k) { return 0xDC + (t * 26 + k) * 12; }

// The patches rely on the geometry the test builds: 154 tracks (0 to 153) of 8 sectors of 1,024
// bytes for D88, which makes sector 7 of track 153 the last one on the disk. Changing the volume's
// shape in the test means working out these offsets again.
const std::vector<HostileCase>& cases() {
  // Built once, on the first call. The patches keep no state, so the order of the cases does not
  // matter. Damage to track 0 or the boot sector tends to cost the whole volume, while damage
  // around track 10 leaves it able to open with faults in its data.
  static const std::vector<HostileCase> all = {
      {"D88: a disk size past the end", FloppyKind::kD88, [](std::string& s) { put32(s, 0x1C, static_cast<uint32_t>(s.size()) + 1); }, Outcome::kRefused},
      {"D88: a disk size of 0", FloppyKind::kD88, [](std::string& s) { put32(s, 0x1C, 0); }, Outcome::kRefused},
      {"D88: a track that points into the header", FloppyKind::kD88, [](std::string& s) { put32(s, 0x24, 0x100); }, Outcome::kRefused},
      {"D88: a track past the end", FloppyKind::kD88, [](std::string& s) { put32(s, 0x24, static_cast<uint32_t>(s.size()) + 64); }, Outcome::kRefused},
      {"D88: two tracks over the same bytes", FloppyKind::kD88, [](std::string& s) { put32(s, 0x24, get32(s, 0x20)); }, Outcome::kRefused},
      {"D88: a track of no sectors", FloppyKind::kD88, [](std::string& s) { put16(s, d88_sector(3, 0) + 4, 0); }, Outcome::kRefused},
      {"D88: sector data past the disk", FloppyKind::kD88, [](std::string& s) { put16(s, d88_sector(153, 7) + 14, 0xFFFF); }, Outcome::kRefused},
      {"D88: a second disk that is only a header", FloppyKind::kD88, [](std::string& s) { s += s.substr(0, 0x2B0); }, Outcome::kRefused},
      {"D88: a boot sector of size code 0", FloppyKind::kD88, [](std::string& s) { s[d88_sector(0, 0) + 3] = 0; }, Outcome::kNoVolume},
      {"D88: a data sector of size code 8", FloppyKind::kD88, [](std::string& s) { s[d88_sector(10, 0) + 3] = 8; }, Outcome::kOpens},
      {"D88: a data sector of size 0", FloppyKind::kD88, [](std::string& s) { put16(s, d88_sector(10, 7) + 14, 0); }, Outcome::kAny},
      {"D88: a sector with a data error", FloppyKind::kD88, [](std::string& s) { s[d88_sector(10, 2) + 8] = static_cast<char>(0xB0); }, Outcome::kOpens},
      {"D88: a sector id out of range", FloppyKind::kD88, [](std::string& s) { s[d88_sector(10, 2) + 2] = 9; }, Outcome::kOpens},
      {"D88: a track missing", FloppyKind::kD88, [](std::string& s) { put32(s, 0x20 + 4 * 20, 0); }, Outcome::kOpens},
      {"NFD r0: a header size past the end", FloppyKind::kNfd0, [](std::string& s) { put32(s, 0x110, static_cast<uint32_t>(s.size()) + 1); }, Outcome::kRefused},
      {"NFD r0: a header size inside the id table", FloppyKind::kNfd0, [](std::string& s) { put32(s, 0x110, 0x400); }, Outcome::kRefused},
      {"NFD r0: a boot sector of size code 0xFF", FloppyKind::kNfd0, [](std::string& s) { s[0x123] = static_cast<char>(0xFF); }, Outcome::kNoVolume},
      {"NFD r0: an id of size code 8 in track 10", FloppyKind::kNfd0, [](std::string& s) { s[0x120 + 10 * 26 * 16 + 3] = 8; }, Outcome::kOpens},
      {"NFD r0: the data cut short", FloppyKind::kNfd0, [](std::string& s) { s.resize(s.size() / 2); }, Outcome::kOpens},
      {"NFD r1: a track block in the fixed part", FloppyKind::kNfd1, [](std::string& s) { put32(s, 0x124, 0x100); }, Outcome::kRefused},
      {"NFD r1: a track block past the header", FloppyKind::kNfd1, [](std::string& s) { put32(s, 0x124, get32(s, 0x110) + 16); }, Outcome::kRefused},
      {"NFD r1: more sector ids than the header holds", FloppyKind::kNfd1, [](std::string& s) { put16(s, 0x3C0, 0xFFFF); }, Outcome::kRefused},
      {"NFD r1: special-read ids in track 10", FloppyKind::kNfd1, [](std::string& s) { put16(s, get32(s, 0x120 + 40) + 2, 1); }, Outcome::kOpens},
      {"NFD r1: a retry count in track 10", FloppyKind::kNfd1, [](std::string& s) { s[get32(s, 0x120 + 40) + 16 + 10] = 3; }, Outcome::kAny},
      {"FDD: a file cut in its header", FloppyKind::kFdd, [](std::string& s) { s.resize(0x8000); }, Outcome::kRefused},
      {"FDD: data that points into the header", FloppyKind::kFdd, [](std::string& s) { put32(s, fdd_entry(10, 0) + 8, 0x100); }, Outcome::kOpens},
      {"FDD: data past the end", FloppyKind::kFdd, [](std::string& s) { put32(s, fdd_entry(10, 0) + 8, static_cast<uint32_t>(s.size()) + 10); }, Outcome::kOpens},
      {"FDD: two sectors over the same data", FloppyKind::kFdd, [](std::string& s) { put32(s, fdd_entry(0, 1) + 8, get32(s, fdd_entry(0, 0) + 8)); }, Outcome::kNoVolume},
      {"FDD: a size code of 0xFF", FloppyKind::kFdd, [](std::string& s) { s[fdd_entry(10, 1) + 3] = static_cast<char>(0xFF); }, Outcome::kOpens},
      {"FDD: data at the last offset a file may have", FloppyKind::kFdd, [](std::string& s) { s[fdd_entry(12, 0) + 4] = static_cast<char>(0xFF); put32(s, fdd_entry(12, 0) + 8, 0xFFFFFFFE); }, Outcome::kOpens},
      {"DIM: an unknown media type", FloppyKind::kDim, [](std::string& s) { s[0] = 5; }, Outcome::kRefused},
      {"DIM: tracks past the end", FloppyKind::kDim, [](std::string& s) { s.resize(s.size() - 3 * 8192 - 100); }, Outcome::kOpens},
      {"DIM: a track flag that is not 1", FloppyKind::kDim, [](std::string& s) { s[1 + 20] = 2; }, Outcome::kOpens},
  };
  return all;
}

// Every byte that differs lies in [first, end) of one of the ranges.
// Data in the header never counts; `fields` are header bytes that may change.
bool only_inside(const std::string& before, const std::string& after, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                 uint64_t header, const std::vector<std::pair<uint64_t, uint64_t>>& fields) {
  // Only the length both strings share is compared. Bytes added or cut at the end are not seen
  // here, so each caller checks the sizes itself.
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    if (before[i] == after[i]) continue;
    bool inside = false;
    // The test against the header size is what catches a map entry that points into the header:
    // such an entry puts header bytes into a data range, but that must not permit a write there.
    // With a sector entry set to 0x100, a change at byte 0x100 still counts as outside.
    for (const auto& [first, end] : ranges) inside = inside || (i >= first && i < end && i >= header);
    // These ranges are not cut off at the header's end, since they name header bytes that a write
    // may rightly update.
    for (const auto& [first, end] : fields) inside = inside || (i >= first && i < end);
    if (!inside) {
      // Stops at the first bad byte, so a stray write of a whole sector gives one failure instead
      // of a thousand.
      ADD_FAILURE() << "byte " << i << " changed outside the sectors' data";
      return false;
    }
  }
  return true;
}

TEST(HostileContainers, AreRefusedOrFaultWithoutWritingOutsideTheirData) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string volume = scratch.path("volume");
  // 1,232 KB is exactly 154 tracks of 8 x 1,024 bytes, the layout that d88_sector counts on.
  ASSERT_TRUE(image_test::make_volume(volume, {12, 1024, 1232 * 1024, 1, 192, "HOSTILE", "-g 2/8"}));
  std::string bytes(200 * 1024, 'd');
  // 25 tracks' worth of data, so that damage in the low tracks can fall on bytes of a file and not
  // just on free space.
  image_test::put_file(scratch.path("data"), bytes);
  image_test::mcopy_in(volume, 0, scratch.path("data"), "::/A.TXT");
  image_test::mmd(volume, 0, "::/SUB");
  // Read once and wrapped anew for each case, so neither a patch nor the writes of one case carry
  // over to the next.
  std::string clean = image_test::file_bytes(volume);
  for (const HostileCase& c : cases()) {
    SCOPED_TRACE(c.what);
    FloppySpec shape{c.kind};
    std::string image = image_test::floppy_image(clean, shape);
    // From here on `image` is the damaged file as it stood before any call, the baseline for the
    // comparison at the end.
    c.patch(image);
    std::string path = scratch.path("hostile");
    image_test::put_file(path, image);
    img::ImageInfo info;
    std::string message;
    img::OpenError described = img::describe_image(path.c_str(), &info, &message);
    std::unique_ptr<img::Volume> v;
    img::OpenError opened = img::Volume::open(path.c_str(), 0, &v, &message);
    if (opened != img::OpenError::kNone) {
      // Position 0 means that the message begins with the path of the file it is about.
      EXPECT_EQ(message.find(path), 0u) << message;
    }
    switch (c.outcome) {
      case Outcome::kRefused: EXPECT_EQ(described, img::OpenError::kNotAnImage) << message; break;
      // Both answers are needed here: the container is recognised, yet opening its volume fails.
      case Outcome::kNoVolume:
        EXPECT_EQ(described, img::OpenError::kNone) << message;
        EXPECT_NE(opened, img::OpenError::kNone);
        break;
      case Outcome::kOpens: EXPECT_EQ(opened, img::OpenError::kNone) << message; break;
      case Outcome::kAny: break;
    }
    if (v) image_support::exercise_volume(*v);
    // The volume must be closed before the file is read back, because closing puts what the
    // journal holds into the image.
    v.reset();
    std::string after = image_test::file_bytes(path);
    // Writing to an FDD image can append sectors, so it may grow but not shrink. The other kinds
    // must keep their exact size.
    if (c.kind == FloppyKind::kFdd) {
      EXPECT_GE(after.size(), image.size());
    } else {
      EXPECT_EQ(after.size(), image.size());
    }
    // The ranges come from the file as it is now, because an FDD write may have pointed a map
    // entry at appended data. For the same reason its map entries are allowed to change. The
    // result can be ignored: only_inside reports the failure itself.
    only_inside(image, after, image_test::floppy_data_ranges(after, shape), image_test::floppy_header_bytes(shape),
                c.kind == FloppyKind::kFdd ? image_test::fdd_entry_ranges(after) : std::vector<std::pair<uint64_t, uint64_t>>());
    // The next case uses the same path, so a journal left here would lie beside an image it does
    // not belong to.
    EXPECT_FALSE(image_test::run("test -e " + image_test::quote(path + ".journal")).status == 0);
  }
}

// Hostile HDD and THD headers: geometry fields of zero or past the end,
// a cylinder count that makes no disk or one longer than the file allows.
// Each is refused, or opens and writes nowhere but in the volume's
// partition (the file may grow, as these files do, only where that lies).
struct HardCase {
  const char* what;
  image_test::Wrap wrap;
  std::function<void(std::string&)> patch;
  Outcome outcome;
};

// Each case writes a good image, damages its header, and then describes, opens and exercises it.
// Changed bytes and added bytes are checked separately, since these files may grow.
TEST(HostileContainers, HardDiskHeadersThatLieAreRefusedOrStayInsideTheirPartition) {
  SKIP_WITHOUT_REFEREES();
  using image_test::Wrap;
  // Each patch breaks one part of the header and leaves the rest as written. The odd sector size,
  // for example, is 512 + 256 = 768 bytes, which is not a power of two.
  const HardCase cases[] = {
      {"HDD: a sector size of 0", Wrap::kHdd, [](std::string& s) { put16(s, 0x8E, 0); }, Outcome::kRefused},
      {"HDD: a sector size of 2^8 bytes more", Wrap::kHdd, [](std::string& s) { put16(s, 0x8E, 512 + 256); }, Outcome::kRefused},
      {"HDD: no heads", Wrap::kHdd, [](std::string& s) { s[0x91] = 0; }, Outcome::kRefused},
      {"HDD: no sectors a track", Wrap::kHdd, [](std::string& s) { s[0x90] = 0; }, Outcome::kRefused},
      {"HDD: no cylinders", Wrap::kHdd, [](std::string& s) { put16(s, 0x92, 0); }, Outcome::kRefused},
      {"HDD: the largest disk its fields can say", Wrap::kHdd,
       [](std::string& s) {
         // With the 8 x 17 sectors of 512 bytes that the image was written with, 65,535 cylinders
         // come to 4,563,333,120 bytes. That is more than 32 bits can count, and far more than the
         // file holds, yet the volume must still open.
         put16(s, 0x92, 0xFFFF);
         put32(s, 0x94, 0xFFFFFFFF);
       },
       Outcome::kOpens},
      {"HDD: another geometry than its table's", Wrap::kHdd, [](std::string& s) { s[0x90] = 33; }, Outcome::kAny},
      {"HDD: a file cut inside its header", Wrap::kHdd, [](std::string& s) { s.resize(0x80); }, Outcome::kRefused},
      {"THD: no cylinders", Wrap::kThd, [](std::string& s) { put32(s, 0, 0); }, Outcome::kRefused},
      {"THD: a file longer than its disk", Wrap::kThd, [](std::string& s) { put32(s, 0, 1); }, Outcome::kRefused},
      {"THD: a header that is not only its cylinder count", Wrap::kThd, [](std::string& s) { s[200] = 1; }, Outcome::kRefused},
  };
  Scratch scratch;
  std::string volume = scratch.path("volume");
  ASSERT_TRUE(image_test::make_volume(volume, {12, 512, 2 * 1024 * 1024, 1, 0, "", ""}));
  image_test::put_file(scratch.path("data"), std::string(20000, 'd'));
  image_test::mcopy_in(volume, 0, scratch.path("data"), "::/A.TXT");
  for (const HardCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = scratch.path("hostile");
    image_test::write_image(path, {c.wrap, 512, 8, 17, {volume}, false});
    // write_image leaves its result in a file, so the bytes are read back, patched and written
    // again. The patched copy stays in memory as the baseline.
    std::string image = image_test::file_bytes(path);
    c.patch(image);
    image_test::put_file(path, image);
    img::ImageInfo info;
    std::string message;
    img::OpenError described = img::describe_image(path.c_str(), &info, &message);
    std::unique_ptr<img::Volume> v;
    img::OpenError opened = img::Volume::open(path.c_str(), 0, &v, &message);
    if (opened != img::OpenError::kNone) {
      EXPECT_EQ(message.find(path), 0u) << message;
    }
    if (c.outcome == Outcome::kRefused) {
      // A damaged file may be described as some other container, or as none. What it must not be
      // is accepted under the kind whose header was broken.
      EXPECT_NE(described == img::OpenError::kNone && info.container == (c.wrap == Wrap::kHdd ? "HDD" : "THD"), true)
          << "taken for " << info.container;
      EXPECT_NE(opened, img::OpenError::kNone);
    }
    if (c.outcome == Outcome::kOpens) {
      EXPECT_EQ(opened, img::OpenError::kNone) << message;
    }
    // Holds at most one range, and stays empty when no volume opened. In that case any changed or
    // added byte is a failure.
    std::vector<std::pair<uint64_t, uint64_t>> partition;
    if (v) {
      for (const img::Partition& p : info.partitions) {
        if (p.fat) {
          partition.emplace_back(p.offset, p.offset + p.size);
          // Only the first FAT partition counts, to match the partition number 0 given to
          // Volume::open. Its bounds come from the description made before the volume was written
          // to.
          break;
        }
      }
      image_support::exercise_volume(*v);
    }
    v.reset();
    std::string after = image_test::file_bytes(path);
    EXPECT_GE(after.size(), image.size());
    // Checks the bytes past the old end, which only_inside does not see. Each must lie at or after
    // the partition's start and before its end; one report per case is enough.
    for (size_t i = image.size(); i < after.size(); ++i) {
      if (partition.empty() || i < partition[0].first || i >= partition[0].second) {
        ADD_FAILURE() << "the file grew outside the partition, at byte " << i;
        break;
      }
    }
    // No header limit and no header fields are passed, so the partition is the only place where
    // existing bytes may differ. The damaged geometry itself must stay as it was.
    only_inside(image, after, partition, 0, {});
    EXPECT_FALSE(image_test::file_bytes(path + ".journal").size());
  }
}

}  // namespace
