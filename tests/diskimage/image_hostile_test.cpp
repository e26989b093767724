// Hostile images: boot sectors with zeros and absurd values, chains that
// loop or run past the disk, directories that point at themselves, sizes
// that lie. Each gives a clear error or read faults, never a crash or a
// hang, and nothing is ever written outside the volume's partition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/image_exercise.h"
#include "tests/support/image_fixture.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;
using image_test::DiskSpec;
using image_test::Scratch;
using image_test::Wrap;

std::string le16(uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

// Where the parts of the test volume lie (bytes from its start).
struct Parts {
  uint64_t fat;
  uint64_t root;
  uint64_t data;
  uint32_t cluster;
  uint64_t of_cluster(uint32_t c) const { return data + uint64_t{c - 2} * cluster; }
};

Parts parts_of(const std::string& boot) {
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(boot[at]) | static_cast<uint8_t>(boot[at + 1]) << 8); };
  uint32_t bytes = u16(11);
  uint64_t fat = uint64_t{u16(14)} * bytes;
  uint64_t root = fat + uint64_t{static_cast<uint8_t>(boot[16])} * u16(22) * bytes;
  uint64_t data = root + (u16(17) * 32 + bytes - 1) / bytes * bytes;
  return Parts{fat, root, data, bytes * static_cast<uint8_t>(boot[13])};
}

// Offsets in the volume of the slots of its root directory.
uint64_t root_slot(const Parts& p, int i) { return p.root + 32 * i; }

struct Patch {
  uint64_t at;  // in the volume
  std::string bytes;
};

// A new value for an entry of the first FAT (FAT12: two bytes hold it and half of a neighbour).
Patch fat12_entry(const Parts& p, const std::string& volume, uint32_t cluster, uint32_t value) {
  uint64_t at = p.fat + cluster + cluster / 2;
  uint32_t word = static_cast<uint8_t>(volume[at]) | static_cast<uint8_t>(volume[at + 1]) << 8;
  word = cluster & 1 ? (word & 0x000F) | value << 4 : (word & 0xF000) | value;
  return Patch{at, le16(word)};
}

struct HostileCase {
  const char* what;
  std::function<std::vector<Patch>(const Parts&, const std::string& volume)> patches;
};

const std::vector<HostileCase>& cases() {
  static const std::vector<HostileCase> all = {
      {"zero bytes per sector", [](const Parts&, const std::string&) { return std::vector<Patch>{{11, le16(0)}}; }},
      {"bytes per sector not a power of two", [](const Parts&, const std::string&) { return std::vector<Patch>{{11, le16(3000)}}; }},
      {"zero sectors per cluster", [](const Parts&, const std::string&) { return std::vector<Patch>{{13, "\0"}}; }},
      {"three sectors per cluster", [](const Parts&, const std::string&) { return std::vector<Patch>{{13, "\3"}}; }},
      {"no reserved sector", [](const Parts&, const std::string&) { return std::vector<Patch>{{14, le16(0)}}; }},
      {"no FAT", [](const Parts&, const std::string&) { return std::vector<Patch>{{16, std::string(1, '\0')}}; }},
      {"no root directory", [](const Parts&, const std::string&) { return std::vector<Patch>{{17, le16(0)}}; }},
      {"a root directory past the volume", [](const Parts&, const std::string&) { return std::vector<Patch>{{17, le16(0xFFF0)}}; }},
      {"zero sectors", [](const Parts&, const std::string&) { return std::vector<Patch>{{19, le16(0)}, {32, le32(0)}}; }},
      {"more sectors than the partition", [](const Parts&, const std::string&) { return std::vector<Patch>{{19, le16(0)}, {32, le32(0xFFFFFFF0)}}; }},
      {"a FAT of no sectors", [](const Parts&, const std::string&) { return std::vector<Patch>{{22, le16(0)}}; }},
      {"a FAT too small for the clusters", [](const Parts&, const std::string&) { return std::vector<Patch>{{22, le16(1)}}; }},
      {"a FAT larger than the volume", [](const Parts&, const std::string&) { return std::vector<Patch>{{22, le16(0xFFFF)}}; }},
      {"a chain that loops", [](const Parts& p, const std::string& v) { return std::vector<Patch>{fat12_entry(p, v, 4, 3)}; }},
      {"a chain that runs past the disk",
       [](const Parts& p, const std::string& v) { return std::vector<Patch>{fat12_entry(p, v, 3, 0xFF0)}; }},
      {"a chain that runs into a free cluster",
       [](const Parts& p, const std::string& v) { return std::vector<Patch>{fat12_entry(p, v, 4, 0)}; }},
      {"a file larger than its chain", [](const Parts& p, const std::string&) { return std::vector<Patch>{{root_slot(p, 0) + 28, le32(0xFFFFFFFF)}}; }},
      {"a file that starts past the disk", [](const Parts& p, const std::string&) { return std::vector<Patch>{{root_slot(p, 0) + 26, le16(0xFFF)}}; }},
      {"a directory at cluster 0", [](const Parts& p, const std::string&) { return std::vector<Patch>{{root_slot(p, 1) + 26, le16(0)}}; }},
      {"a directory whose chain loops",
       [](const Parts& p, const std::string& v) {
         uint32_t sub = static_cast<uint8_t>(v[root_slot(p, 1) + 26]);
         return std::vector<Patch>{fat12_entry(p, v, sub, sub)};
       }},
      {"long-name entries of nonsense",
       [](const Parts& p, const std::string&) {
         std::string junk(32, '\x5A');
         junk[0] = '\x45';
         junk[11] = '\x0F';
         return std::vector<Patch>{{root_slot(p, 3), junk}, {root_slot(p, 4), junk}};
       }},
      {"a root full of entries that lie",
       [](const Parts& p, const std::string&) {
         std::vector<Patch> patches;
         for (int i = 5; i < 64; ++i) {
           std::string slot = "JUNK" + std::to_string(i) + std::string(8, ' ');
           slot.resize(11, ' ');
           slot += i % 2 ? '\x10' : '\x20';
           slot += std::string(14, '\0') + le16(static_cast<uint32_t>(i * 977) & 0xFFF) + le32(0x7FFFFFFF);
           patches.push_back({root_slot(p, i), slot});
         }
         return patches;
       }},
  };
  return all;
}

// The test volume: A.TXT of three clusters first in the root, SUB second
// (with B.TXT and LOOP, a directory that is SUB itself), in an MBR disk
// between a gap and a second partition whose bytes must never change.
TEST(HostileImages, GiveClearErrorsOrFaultsAndNeverWriteOutsideTheirPartition) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string volume = scratch.path("volume");
  std::string other = scratch.path("other");
  ASSERT_TRUE(image_test::make_volume(volume, {12, 512, 1024 * 1024, 1, 64, "", ""}));
  ASSERT_TRUE(image_test::make_volume(other, {12, 512, 512 * 1024, 1, 0, "", ""}));
  image_test::put_file(scratch.path("a"), std::string(1300, 'a'));
  image_test::put_file(scratch.path("b"), "b");
  image_test::mcopy_in(volume, 0, scratch.path("a"), "::/A.TXT");
  image_test::mmd(volume, 0, "::/SUB");
  image_test::mcopy_in(volume, 0, scratch.path("b"), "::/SUB/B.TXT");
  image_test::mcopy_in(volume, 0, scratch.path("b"), "::/Long Name File.txt");
  std::string clean = image_test::file_bytes(volume);
  Parts p = parts_of(clean);
  // SUB's third slot: LOOP, a directory entry pointing at SUB itself.
  uint32_t sub = static_cast<uint8_t>(clean[root_slot(p, 1) + 26]);
  std::string loop = "LOOP       \x10" + std::string(14, '\0') + le16(sub) + le32(0);
  clean.replace(p.of_cluster(sub) + 64, 32, loop);
  for (const HostileCase& c : cases()) {
    SCOPED_TRACE(c.what);
    std::string hostile = clean;
    for (const Patch& patch : c.patches(p, clean)) hostile.replace(patch.at, patch.bytes.size(), patch.bytes);
    image_test::put_file(volume, hostile);
    std::string image = scratch.path("disk.img");
    std::vector<uint64_t> offsets = image_test::write_image(image, DiskSpec{Wrap::kMbr, 512, 0, 0, {volume, other}, false});
    std::string before = image_test::file_bytes(image);
    std::unique_ptr<img::Volume> v;
    std::string message;
    img::OpenError opened = img::Volume::open(image.c_str(), 1, &v, &message);
    if (opened == img::OpenError::kNone) {
      image_support::exercise_volume(*v);
      v.reset();
    } else {
      EXPECT_EQ(message.find(image), 0u) << message;
    }
    std::string after = image_test::file_bytes(image);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.compare(0, offsets[0], before, 0, offsets[0]) == 0) << "the bytes before the partition changed";
    uint64_t end = offsets[0] + hostile.size();
    EXPECT_TRUE(after.compare(end, std::string::npos, before, end, std::string::npos) == 0)
        << "the bytes after the partition changed";
    EXPECT_FALSE(image_test::file_bytes(image + ".journal").size());
  }
}

// What the user sees of each kind of damage.
TEST(HostileImages, ReportWhatIsWrong) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("floppy.img");
  ASSERT_TRUE(image_test::make_volume(image, {12, 512, 1024 * 1024, 1, 64, "", ""}));
  image_test::put_file(scratch.path("a"), std::string(1300, 'a'));
  image_test::mcopy_in(image, 0, scratch.path("a"), "::/A.TXT");
  image_test::mmd(image, 0, "::/SUB");
  std::string clean = image_test::file_bytes(image);
  Parts p = parts_of(clean);
  std::unique_ptr<img::Volume> v;
  std::string message;

  // A boot sector that no longer reads as one: the file is no image.
  image_test::patch_file(image, 13, std::string(1, '\0'));
  EXPECT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNotAnImage);
  image_test::put_file(image, clean);

  auto patch = [&](const Patch& change) { image_test::patch_file(image, change.at, change.bytes); };
  // A loop in A.TXT's chain: opening it is a read fault; the rest works.
  patch(fat12_entry(p, clean, 4, 3));
  ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
  int f;
  EXPECT_EQ(v->open_file("A.TXT", img::kModeRead, &f), dos::kReadFault);
  img::Entry e;
  EXPECT_EQ(v->stat("SUB", &e), 0);
  v.reset();
  image_test::put_file(image, clean);

  // A chain past the disk: opening the file finds it.
  patch(fat12_entry(p, clean, 3, 0xFF0));
  ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
  ASSERT_EQ(v->open_file("A.TXT", img::kModeRead, &f), dos::kReadFault);
  v.reset();
  image_test::put_file(image, clean);

  // A size larger than the chain: the bytes that are there, then a read fault.
  image_test::patch_file(image, root_slot(p, 0) + 28, le32(100000));
  ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
  ASSERT_EQ(v->open_file("A.TXT", img::kModeRead, &f), 0);
  std::string buf(1536, '\0');
  uint32_t done;
  EXPECT_EQ(v->read(f, buf.data(), 1536, &done), 0);
  EXPECT_EQ(buf.substr(0, 1300), std::string(1300, 'a'));
  EXPECT_EQ(v->read(f, buf.data(), 512, &done), dos::kReadFault);
  v->close(f);
  v.reset();
  image_test::put_file(image, clean);

  // A directory whose chain comes round on itself: listing it is a read fault.
  uint32_t sub = static_cast<uint8_t>(clean[root_slot(p, 1) + 26]);
  patch(fat12_entry(p, clean, sub, sub));
  ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
  img::DirCursor cursor;
  ASSERT_EQ(v->open_dir("SUB", &cursor), 0);
  int rc = 0;
  for (int i = 0; i < 100 && rc == 0; ++i) rc = v->next_entry(&cursor, &e);
  EXPECT_EQ(rc, dos::kNoMoreFiles);  // its one cluster ends with "." and ".." and zeros
  EXPECT_EQ(v->make_dir("SUB\\A"), 0);
  for (int i = 0; i < 40; ++i) v->make_dir("SUB\\D" + std::to_string(i));  // grows into the loop
  ASSERT_EQ(v->open_dir("SUB", &cursor), 0);
  for (int i = 0; i < 100 && rc != dos::kReadFault; ++i) rc = v->next_entry(&cursor, &e);
  EXPECT_EQ(rc, dos::kReadFault);
}

}  // namespace
