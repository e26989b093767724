// The calls of an image volume on FAT12, FAT16 and FAT32 volumes of several
// sector sizes in each container, judged by mtools (names, bytes, times,
// attributes, label) and fsck.fat -n on every partition afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <cstring>

#include "diskimage/image_host.h"
#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "sjis/literal.h"
#include "tests/support/image_fixture.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;
using image_test::DiskSpec;
using image_test::read_all;
using image_test::write_all;
using image_test::Scratch;
using image_test::VolumeSpec;
using image_test::Wrap;

// Makes n test bytes that depend on both position and seed. The i / 251 term breaks the 256-byte
// period that i * 131 alone would have: with seed 1, byte 0 is 17 and byte 256 is 18. Data taken
// from the wrong sector or cluster therefore does not compare equal by accident.
std::string pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
  return s;
}

// Lists a directory as "SHORT.TXT" or "SHORT.TXT long name", with '/' after the short name of a
// directory. A directory that cannot be opened gives one marker string, so that it never looks
// like an empty one.
std::vector<std::string> listing(img::Volume& v, const std::string& dir) {
  img::DirCursor cursor;
  std::vector<std::string> names;
  if (v.open_dir(dir, &cursor) != 0) return {"<no directory>"};
  img::Entry e;
  // Any result other than 0 ends the loop, so a read error looks like the end of the directory and
  // shows up as missing names.
  while (v.next_entry(&cursor, &e) == 0) {
    if (e.short_name == "." || e.short_name == "..") continue;
    std::string name = e.short_name + ((e.attributes & dos::kDirectory) ? "/" : "");
    names.push_back(e.has_long_name ? name + " " + e.long_name : name);
  }
  // Sorted by byte, so that callers need not know in which slots the entries lie.
  std::sort(names.begin(), names.end());
  return names;
}

// One shape of volume and the container around it; every TEST_P below runs once for each of them.
struct VolumeCase {
  const char* what;
  VolumeSpec volume;
  Wrap wrap;
  // The sector size of the container, set apart from volume.sector_bytes: a volume of 2,048-byte
  // sectors may lie on a disk of 512-byte ones.
  uint32_t disk_sector_bytes;
  bool long_names;  // the volume is filled with long names too
};

// What ctest prints of a case: its description.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.what; }

// The descriptions also become the test names through case_name, so they must stay different from
// each other after punctuation is folded into '_'.
const VolumeCase kCases[] = {
    {"FAT12, 512-byte sectors, bare", {12, 512, 1440 * 1024, 1, 224, "FLOPPY", ""}, Wrap::kBare, 512, true},
    {"FAT12, 1,024-byte sectors, FDI, 8.3 names only", {12, 1024, 1232 * 1024, 1, 192, "", "-M 0xFE"}, Wrap::kFdi,
     1024, false},
    {"FAT12, 2,048-byte sectors, raw PC-98", {12, 2048, 4 * 1024 * 1024, 1, 0, "", ""}, Wrap::kPc98, 512, true},
    {"FAT16, 2,048-byte sectors, HDI", {16, 2048, 20 * 1024 * 1024, 1, 0, "MAIN", ""}, Wrap::kHdi, 512, true},
    {"FAT16, 1,024-byte sectors, NHD, 8.3 names only", {16, 1024, 10 * 1024 * 1024, 1, 0, "", ""}, Wrap::kNhd, 512,
     false},
    {"FAT16, 512-byte sectors, MBR", {16, 512, 16 * 1024 * 1024, 1, 0, "", ""}, Wrap::kMbr, 512, true},
    {"FAT16, 4,096-byte sectors, HDI", {16, 4096, 24 * 1024 * 1024, 1, 0, "", ""}, Wrap::kHdi, 512, true},
    {"FAT32, 512-byte sectors, MBR", {32, 512, 40 * 1024 * 1024, 1, 0, "BIG", ""}, Wrap::kMbr, 512, true},
};

// Gives each test a fresh image that mtools has filled. A test opens it with open(), works on it,
// lets the volume go, and only then asks mtools and fsck.fat about the partition at offset_.
class VolumeScenario : public ::testing::TestWithParam<VolumeCase> {
 protected:
  // The volume is made and filled as a bare file first, which is why fill() works at offset 0;
  // only then is it wrapped into the container. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    const VolumeCase& c = GetParam();
    std::string volume = scratch_.path("volume");
    ASSERT_TRUE(image_test::make_volume(volume, c.volume));
    fill(volume);
    image_ = scratch_.path("disk.img");
    // There is one volume in the container, so the first offset returned is the one where it
    // begins.
    offset_ = image_test::write_image(image_, DiskSpec{c.wrap, c.disk_sector_bytes, 8, 17, {volume}, false})[0];
    size_ = c.volume.bytes;
  }

  void host_file(const std::string& name, const std::string& bytes) { image_test::put_file(scratch_.path(name), bytes); }

  // Puts in the files that the tests count on by name, size and attribute. All of it is written by
  // mtools, so that the reading tests do not depend on our own writer.
  void fill(const std::string& volume) {
    host_file("readme", "readme v1\r\n");
    host_file("data", pattern(40000, 1));
    host_file("inner", "inner");
    host_file("keep", "keep");
    image_test::mcopy_in(volume, 0, scratch_.path("readme"), "::/README.TXT");
    image_test::mcopy_in(volume, 0, scratch_.path("data"), "::/DATA.BIN");
    image_test::mcopy_in(volume, 0, scratch_.path("keep"), "::/KEEP.TXT");
    image_test::mcopy_in(volume, 0, scratch_.path("keep"), "::/HIDDEN.SYS");
    image_test::mmd(volume, 0, "::/SUB");
    image_test::mcopy_in(volume, 0, scratch_.path("inner"), "::/SUB/INNER.TXT");
    // The attribute is added to what mcopy left: the tests expect KEEP.TXT to be read-only and
    // archive.
    EXPECT_EQ(image_test::run("mattrib -i " + image_test::quote(volume) + " +r ::/KEEP.TXT").status, 0);
    EXPECT_EQ(image_test::run("mattrib -i " + image_test::quote(volume) + " +h +s ::/HIDDEN.SYS").status, 0);
    // Cases without long names skip these three, so a test that uses them must check long_names as
    // well.
    if (GetParam().long_names) {
      image_test::mcopy_in(volume, 0, scratch_.path("inner"), "::/Long File Name.txt");
      image_test::mmd(volume, 0, "::/SUB/Deep Dir");
      image_test::mcopy_in(volume, 0, scratch_.path("inner"), "::/SUB/Deep Dir/x.txt");
    }
  }

  std::unique_ptr<img::Volume> open() { return image_test::open_image(image_); }

  // Joins the names with a newline after each one, so an expected text ends in "\n" and an empty
  // directory gives an empty string.
  std::string mdir(const std::string& dir) {
    std::vector<std::string> names = image_test::mdir_names(image_, offset_, dir);
    std::string out;
    for (const std::string& n : names) out += n + "\n";
    return out;
  }

  Scratch scratch_;
  std::string image_;
  // Where the volume begins in image_, in bytes; mtools and fsck.fat need it, while open() gets
  // only the path of the image.
  uint64_t offset_ = 0;
  // The length of the volume itself, without whatever the container puts around it.
  uint64_t size_ = 0;
};

// Reads only: names, contents, attributes and the error of each kind of bad path. The fsck.fat at
// the end shows that opening and reading left the volume consistent.
TEST_P(VolumeScenario, ReadsWhatTheRefereesWrote) {
  bool long_names = GetParam().long_names;
  auto v = open();
  ASSERT_TRUE(v);
  std::vector<std::string> root = {"DATA.BIN", "HIDDEN.SYS", "KEEP.TXT", "README.TXT", "SUB/"};
  if (long_names) root.push_back("LONGFI~1.TXT Long File Name.txt");
  // The long-named entry was added at the end but sorts between KEEP.TXT and README.TXT, and
  // listing() returns sorted names.
  std::sort(root.begin(), root.end());
  EXPECT_EQ(listing(*v, ""), root);
  EXPECT_EQ(read_all(*v, "DATA.BIN", 777), pattern(40000, 1));
  // The same file by a lower-case name: lookup ignores case.
  EXPECT_EQ(read_all(*v, "data.bin", 4096), pattern(40000, 1));
  // "." and ".." inside a path are resolved on the way, so this ends at SUB\INNER.TXT.
  EXPECT_EQ(read_all(*v, "\\SUB\\..\\SUB\\.\\inner.txt"), "inner");
  // A long name is found in any case, by its alias, and below a directory with a long name; '/'
  // separates as well as '\'.
  if (long_names) {
    EXPECT_EQ(read_all(*v, "long file name.TXT"), "inner");
    EXPECT_EQ(read_all(*v, "LONGFI~1.TXT"), "inner");
    EXPECT_EQ(read_all(*v, "SUB/Deep Dir/X.TXT"), "inner");
  }
  img::Entry e;
  ASSERT_EQ(v->stat("KEEP.TXT", &e), 0);
  EXPECT_EQ(e.attributes, dos::kReadOnly | dos::kArchive);
  ASSERT_EQ(v->stat("HIDDEN.SYS", &e), 0);
  EXPECT_EQ(e.attributes, dos::kHidden | dos::kSystem | dos::kArchive);
  ASSERT_EQ(v->stat("SUB", &e), 0);
  EXPECT_EQ(e.attributes, dos::kDirectory);
  // The empty path is the root, which is reported as a plain directory.
  EXPECT_EQ(v->stat("", &e), 0);
  EXPECT_EQ(e.attributes, dos::kDirectory);
  // The error tells which part of the path failed: a missing last name is "file not found", while
  // a missing directory, a file used as a directory, or ".." above the root is "path not found".
  EXPECT_EQ(v->stat("NOPE.TXT", &e), dos::kFileNotFound);
  EXPECT_EQ(v->stat("NOPE\\X.TXT", &e), dos::kPathNotFound);
  EXPECT_EQ(v->stat("README.TXT\\X", &e), dos::kPathNotFound);
  EXPECT_EQ(v->stat("..", &e), dos::kPathNotFound);
  int f;
  ASSERT_EQ(v->open_file("DATA.BIN", img::kModeRead, &f), 0);
  uint32_t at;
  // 100 bytes before the end of 40,000 is position 39,900. The read below asks for 200 bytes and
  // must succeed with the 100 that are left, which done reports.
  ASSERT_EQ(v->seek(f, -100, img::kSeekEnd, &at), 0);
  EXPECT_EQ(at, 39900u);
  char tail[200];
  uint32_t done;
  ASSERT_EQ(v->read(f, tail, sizeof tail, &done), 0);
  EXPECT_EQ(std::string(tail, done), pattern(40000, 1).substr(39900));
  // The handle was opened for reading only, so the write is refused.
  EXPECT_EQ(v->write(f, "x", 1, &done), dos::kAccessDenied);
  // A position before the start of the file is an error and is not clamped to 0.
  EXPECT_EQ(v->seek(f, -1, img::kSeekStart, &at), dos::kInvalidFunction);
  v->close(f);
  // The first close gave the handle up, so a second one must not find it.
  EXPECT_EQ(v->close(f), dos::kInvalidHandle);
  // The volume is let go before fsck.fat reads the same image.
  v.reset();
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, size_), "");
}

// Makes a long series of changes through one open volume, then compares the result with what
// mtools sees. Later steps build on earlier ones: names, attributes and the free count at the end
// depend on the whole sequence.
TEST_P(VolumeScenario, WritesWhatTheRefereesRead) {
  bool long_names = GetParam().long_names;
  {
    auto v = open();
    ASSERT_TRUE(v);
    uint32_t spc, bps, free_before, total;
    ASSERT_EQ(v->free_space(&spc, &bps, &free_before, &total), 0);
    EXPECT_EQ(bps, static_cast<uint32_t>(GetParam().volume.sector_bytes));

    // Replaced through create, with a time of its own.
    int f;
    uint32_t done;
    // With the third argument false an existing file is replaced; the same call with true, a few
    // lines below, fails with "file exists".
    ASSERT_EQ(v->create("README.TXT", 0, false, &f), 0);
    ASSERT_EQ(v->write(f, "readme ", 7, &done), 0);
    ASSERT_EQ(v->write(f, "v2, longer than before\r\n", 24, &done), 0);
    // The DOS date and time words: the year counts from 1980 and seconds are stored halved, so 21,
    // 2, 3 and 4, 5, 3 stand for 2001-02-03 04:05:06, which mtime() must show below.
    ASSERT_EQ(v->set_file_time(f, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3), 0);
    ASSERT_EQ(v->close(f), 0);
    EXPECT_EQ(v->create("README.TXT", 0, true, &f), dos::kFileExists);
    ASSERT_EQ(write_all(*v, "NEW.TXT", pattern(5000, 2), 999), 0);

    // Written in place: a patch, then past the end (zeros between), then cut.
    ASSERT_EQ(v->open_file("DATA.BIN", img::kModeReadWrite, &f), 0);
    uint32_t at;
    // Five bytes at 100 change in place. The next seek goes to 40,000 + 1,000 = 41,000, so the
    // four bytes of TAIL make the file 41,004 bytes long, and the gap must read as zeros.
    ASSERT_EQ(v->seek(f, 100, img::kSeekStart, &at), 0);
    ASSERT_EQ(v->write(f, "PATCH", 5, &done), 0);
    ASSERT_EQ(v->seek(f, 1000, img::kSeekEnd, &at), 0);
    ASSERT_EQ(v->write(f, "TAIL", 4, &done), 0);
    ASSERT_EQ(v->close(f), 0);
    ASSERT_EQ(v->open_file("NEW.TXT", img::kModeWrite, &f), 0);
    ASSERT_EQ(v->seek(f, 10, img::kSeekStart, &at), 0);
    // A write of no bytes cuts the file at the current position, as in DOS: NEW.TXT goes from
    // 5,000 bytes to 10.
    ASSERT_EQ(v->write(f, nullptr, 0, &done), 0);
    ASSERT_EQ(v->close(f), 0);

    // Read-only files stay until their attribute goes.
    EXPECT_EQ(v->remove("KEEP.TXT"), dos::kAccessDenied);
    EXPECT_EQ(v->open_file("KEEP.TXT", img::kModeWrite, &f), dos::kAccessDenied);
    EXPECT_EQ(v->create("KEEP.TXT", 0, false, &f), dos::kAccessDenied);
    ASSERT_EQ(v->set_attributes("KEEP.TXT", 0), 0);
    ASSERT_EQ(v->remove("KEEP.TXT"), 0);
    // The new attributes replace the old set, so hidden and system go here and mattrib later shows
    // only "AR".
    ASSERT_EQ(v->set_attributes("HIDDEN.SYS", dos::kArchive | dos::kReadOnly), 0);
    // The directory bit cannot be given to a file this way: it would make the file's data be taken
    // for directory entries.
    EXPECT_EQ(v->set_attributes("HIDDEN.SYS", dos::kDirectory), dos::kAccessDenied);

    // Directories and renames.
    ASSERT_EQ(v->make_dir("NEWDIR"), 0);
    ASSERT_EQ(v->make_dir("NEWDIR\\Nested Long"), 0);
    // A name that exists is "access denied", but a missing parent is "path not found".
    EXPECT_EQ(v->make_dir("NEWDIR"), dos::kAccessDenied);
    EXPECT_EQ(v->make_dir("NOPE\\X"), dos::kPathNotFound);
    ASSERT_EQ(v->rename("README.TXT", "Read Me Now.txt"), 0);
    ASSERT_EQ(v->rename("SUB\\INNER.TXT", "SUB\\INSIDE.TXT"), 0);
    ASSERT_EQ(v->rename("SUB", "SUB2"), 0);
    // Gives SUB2 a subdirectory, so that the next line can try to move SUB2 below itself. That
    // would cut the whole branch off from the root, so it must be refused.
    ASSERT_EQ(v->make_dir("SUB2\\X"), 0);
    EXPECT_EQ(v->rename("SUB2", "SUB2\\X\\Y"), dos::kAccessDenied);
    // A rename does not replace an existing target.
    EXPECT_EQ(v->rename("NEW.TXT", "HIDDEN.SYS"), dos::kAccessDenied);
    EXPECT_EQ(v->rename("GONE.TXT", "X.TXT"), dos::kFileNotFound);
    // SUB2 still holds X and INSIDE.TXT, and a directory must be empty to be removed.
    EXPECT_EQ(v->remove_dir("SUB2"), dos::kAccessDenied);
    ASSERT_EQ(v->remove_dir("SUB2\\X"), 0);
    // Each delete call takes only its own kind: remove_dir on a file finds no such directory, and
    // remove on a directory is denied.
    EXPECT_EQ(v->remove_dir("NEW.TXT"), dos::kPathNotFound);
    EXPECT_EQ(v->remove("SUB2"), dos::kAccessDenied);
    if (long_names) {
      ASSERT_EQ(v->rename("Long File Name.txt", "SUB2\\Long File Name.txt"), 0);
      // A directory that moves to another parent needs its ".." entry changed too; the mtype
      // through "Deep Dir/../SUB2" below depends on it.
      ASSERT_EQ(v->rename("SUB2\\Deep Dir", "Deep Dir"), 0);
      // Renamed through its alias to a plain 8.3 name, the file loses its long name: the listing
      // below has only SHORT.TXT.
      ASSERT_EQ(v->rename("SUB2\\LONGFI~1.TXT", "SUB2\\SHORT.TXT"), 0);
    }
    // The label is given in mixed case and comes back in capitals.
    ASSERT_EQ(v->set_volume_label("Zorva"), 0);
    std::string label;
    ASSERT_EQ(v->volume_label(&label), 0);
    EXPECT_EQ(label, "ZORVA");

    uint32_t free_after;
    ASSERT_EQ(v->free_space(&spc, &bps, &free_after, &total), 0);
    uint32_t cluster = spc * bps;
    EXPECT_LT(free_after, free_before);
    // An upper bound on what was used: the clusters of a 41,004-byte file, rounded up, and six
    // more for small files and directories. With 512-byte clusters that is 81 + 6 = 87. A larger
    // loss would mean that clusters of replaced or deleted files were not freed.
    EXPECT_GE(free_after + 6 + (41004 + cluster - 1) / cluster, free_before);
  }
  // The expected DATA.BIN: the first pattern with the patch at 100, then 1,000 zeros and the tail.
  std::string data = pattern(40000, 1);
  data.replace(100, 5, "PATCH");
  data += std::string(1000, '\0') + "TAIL";
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/Read Me Now.txt"), "readme v2, longer than before\r\n");
  EXPECT_EQ(image_test::mtime(image_, offset_, "::/Read Me Now.txt"), "2001-02-03 04:05:06");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/DATA.BIN"), data);
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/NEW.TXT"), pattern(10, 2));
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/SUB2/INSIDE.TXT"), "inner");
  EXPECT_EQ(image_test::mattrib(image_, offset_, "::/HIDDEN.SYS"), "AR");
  EXPECT_EQ(image_test::mattrib(image_, offset_, "::/NEW.TXT"), "A");
  // The alias drops the spaces, keeps six characters and adds a number: "Read Me Now.txt" becomes
  // README~1.TXT.
  std::string root = "DATA.BIN\nHIDDEN.SYS\nNEW.TXT\nNEWDIR/\nREADME~1.TXT Read Me Now.txt\nSUB2/\n";
  std::string sub = "INSIDE.TXT\n";
  if (long_names) {
    root = "DATA.BIN\nDEEPDI~1/ Deep Dir\nHIDDEN.SYS\nNEW.TXT\nNEWDIR/\nREADME~1.TXT Read Me Now.txt\nSUB2/\n";
    sub = "INSIDE.TXT\nSHORT.TXT\n";
    EXPECT_EQ(image_test::mtype(image_, offset_, "::/Deep Dir/x.txt"), "inner");
    EXPECT_EQ(image_test::mtype(image_, offset_, "::/Deep Dir/../SUB2/SHORT.TXT"), "inner");
  }
  EXPECT_EQ(mdir("::/"), root);
  EXPECT_EQ(mdir("::/SUB2"), sub);
  EXPECT_EQ(mdir("::/NEWDIR"), "NESTED~1/ Nested Long\n");
  EXPECT_NE(image_test::run("mlabel -s -i " + image_test::at_offset(image_, offset_) + " ::").out.find("ZORVA"),
            std::string::npos);
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, size_), "");
  // Once the volume is closed no journal may be left beside the image, so ls must fail to find
  // one.
  EXPECT_FALSE(image_test::run("ls " + image_test::quote(image_ + ".journal")).status == 0);
}

// A directory grows cluster by cluster, and its long names stay whole when
// files come and go.
TEST_P(VolumeScenario, DirectoriesGrowAndShrinkConsistently) {
  {
    auto v = open();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->make_dir("MANY"), 0);
    // Every third name is long, so entries that take one slot lie among groups that take several.
    for (int i = 0; i < 120; ++i) {
      std::string name = i % 3 == 0 ? "MANY\\Menu number " + std::to_string(i) + ".mnu"
                                    : "MANY\\M" + std::to_string(i) + ".MNU";
      ASSERT_EQ(write_all(*v, name, "menu " + std::to_string(i)), 0) << name;
    }
    // Deletes the 60 files with even numbers, each spelled in another case than it was created
    // with.
    for (int i = 0; i < 120; i += 2) {
      std::string name = i % 3 == 0 ? "MANY\\menu NUMBER " + std::to_string(i) + ".MNU" : "MANY\\m" + std::to_string(i) + ".mnu";
      ASSERT_EQ(v->remove(name), 0) << name;
    }
    // 49 characters need four long-name pieces, so with the short entry this name takes five slots
    // in a row. A place with fewer free slots together must not be used for it.
    ASSERT_EQ(write_all(*v, "MANY\\A rather long name that takes several entries.txt", "last"), 0);
  }
  std::vector<std::string> names = image_test::mdir_names(image_, offset_, "::/MANY");
  // 120 made, 60 deleted and one added.
  EXPECT_EQ(names.size(), 61u);
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/MANY/Menu number 3.mnu"), "menu 3");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/MANY/M119.MNU"), "menu 119");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/MANY/M118.MNU"), "<missing>");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/MANY/A rather long name that takes several entries.txt"), "last");
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, size_), "");
}

// Two handles on one file: the one that wrote in place stops writing once
// the other has replaced the file, so that it never writes into clusters
// that are no longer the file's.
TEST_P(VolumeScenario, AHandleWhoseFileWasReplacedWritesNoMore) {
  {
    auto v = open();
    ASSERT_TRUE(v);
    int in_place;
    ASSERT_EQ(v->open_file("DATA.BIN", img::kModeReadWrite, &in_place), 0);
    uint32_t done;
    ASSERT_EQ(v->write(in_place, "before", 6, &done), 0);
    // Replaces the file while in_place is still open; from here on that handle refers to a file
    // that is gone.
    ASSERT_EQ(write_all(*v, "DATA.BIN", "the new data"), 0);
    EXPECT_EQ(v->write(in_place, "after", 5, &done), dos::kAccessDenied);
    // A refused write must report that nothing was written, not leave the count of the write
    // before it.
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(write_all(*v, "OTHER.BIN", pattern(30000, 4)), 0);  // may take the old clusters
    EXPECT_EQ(v->write(in_place, "after", 5, &done), dos::kAccessDenied);
    v->close(in_place);
  }
  // Neither "before" nor "after" may show in the new file, and OTHER.BIN must be whole even if it
  // was given the old clusters.
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/DATA.BIN"), "the new data");
  EXPECT_TRUE(image_test::mtype(image_, offset_, "::/OTHER.BIN") == pattern(30000, 4));
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, size_), "");
}

// A file made by create is what its path names only from its close on:
// until then the path names the old file, or nothing.
TEST_P(VolumeScenario, ACreatedFileTakesItsNameAtItsClose) {
  {
    auto v = open();
    ASSERT_TRUE(v);
    int f;
    uint32_t done;
    img::Entry e;
    // This handle stays open through all the steps below and is closed last, so the other creates,
    // closes and the abandon must not disturb it.
    ASSERT_EQ(v->create("Pending New.txt", 0, false, &f), 0);
    ASSERT_EQ(v->write(f, "new", 3, &done), 0);
    EXPECT_EQ(v->stat("Pending New.txt", &e), dos::kFileNotFound);
    int readme;
    ASSERT_EQ(v->create("README.TXT", 0, false, &readme), 0);
    ASSERT_EQ(v->write(readme, "replaced", 8, &done), 0);
    // A reader still gets the old bytes while the replacement is being written; the close swaps
    // them.
    EXPECT_EQ(read_all(*v, "README.TXT"), "readme v1\r\n");
    ASSERT_EQ(v->close(readme), 0);
    EXPECT_EQ(read_all(*v, "README.TXT"), "replaced");

    // 5Bh: the name must still be free at the close.
    int exclusive;
    // RACE.TXT is free at this moment, so the create succeeds. The next line takes the name
    // through another handle, and the close must then fail without touching that file.
    ASSERT_EQ(v->create("RACE.TXT", 0, true, &exclusive), 0);
    ASSERT_EQ(write_all(*v, "RACE.TXT", "first"), 0);
    ASSERT_EQ(v->write(exclusive, "second", 6, &done), 0);
    EXPECT_EQ(v->close(exclusive), dos::kFileExists);
    EXPECT_EQ(read_all(*v, "RACE.TXT"), "first");

    // A time set through the handle stays, whatever is written after it.
    int timed;
    ASSERT_EQ(v->create("TIMED.TXT", 0, false, &timed), 0);
    // 30, 7, 9 and 10, 20, 15 stand for 2010-07-09 10:20:30. The write, commit and close that
    // follow must not put the current time in its place.
    ASSERT_EQ(v->set_file_time(timed, (30 << 9) | (7 << 5) | 9, (10 << 11) | (20 << 5) | 15), 0);
    ASSERT_EQ(v->write(timed, "after the time", 14, &done), 0);
    ASSERT_EQ(v->commit(timed), 0);
    ASSERT_EQ(v->close(timed), 0);

    // Given up: nothing of it stays, and its clusters are free again.
    uint32_t spc, bps, free_before, total;
    // Measured just before the create, so that the count after the abandon must be exactly the
    // same. Handle f is open at both points and does not change the difference.
    ASSERT_EQ(v->free_space(&spc, &bps, &free_before, &total), 0);
    int given_up;
    // The name is that of an existing file: after the abandon the old DATA.BIN must still be there
    // with all its 40,000 bytes, which mtools checks below.
    ASSERT_EQ(v->create("DATA.BIN", 0, false, &given_up), 0);
    std::string big = pattern(30000, 6);
    ASSERT_EQ(v->write(given_up, big.data(), static_cast<uint32_t>(big.size()), &done), 0);
    ASSERT_EQ(v->abandon(given_up), 0);
    uint32_t free_after;
    ASSERT_EQ(v->free_space(&spc, &bps, &free_after, &total), 0);
    EXPECT_EQ(free_after, free_before);

    // Its directory removed before the close: the bytes go nowhere.
    ASSERT_EQ(v->make_dir("GOING"), 0);
    int orphan;
    ASSERT_EQ(v->create("GOING\\ORPHAN.TXT", 0, false, &orphan), 0);
    ASSERT_EQ(v->write(orphan, "orphan", 6, &done), 0);
    // The directory counts as empty, because the file being created in it has no entry before its
    // close. That close then finds no directory to put the name in.
    ASSERT_EQ(v->remove_dir("GOING"), 0);
    EXPECT_EQ(v->close(orphan), dos::kPathNotFound);

    ASSERT_EQ(v->close(f), 0);
    EXPECT_EQ(read_all(*v, "Pending New.txt"), "new");
  }
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/Pending New.txt"), "new");
  EXPECT_EQ(image_test::mtime(image_, offset_, "::/TIMED.TXT"), "2010-07-09 10:20:30");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/TIMED.TXT"), "after the time");
  EXPECT_TRUE(image_test::mtype(image_, offset_, "::/DATA.BIN") == pattern(40000, 1));
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, size_), "");
}

// A case's name in the test list: its description with every run of other
// characters as one '_' ("FAT12_1024_byte_sectors_FDI_8_3_names_only"); a
// comma inside a number goes.
std::string case_name(const ::testing::TestParamInfo<VolumeCase>& param) {
  // Google Test takes only letters, digits and '_' in these names, and each name must be unique
  // within the suite.
  std::string name;
  const char* what = param.param.what;
  for (const char* p = what; *p; ++p) {
    // True for the comma of "1,024" but not for the one in "FAT12, 1,024". Looking at p[1] stays
    // inside the string, since *p is not the terminator; p[-1] needs the check that p is past the
    // start.
    bool digit_comma = *p == ',' && p > what && std::isdigit(static_cast<unsigned char>(p[-1])) &&
                       std::isdigit(static_cast<unsigned char>(p[1]));
    // The cast matters: isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += *p;
    } else if (!digit_comma && !name.empty() && name.back() != '_') {
      // Reached only when the name does not already end in '_', so ", " gives one underscore and
      // nothing is put at the front.
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The eight cases times the five TEST_P bodies above give 40 tests.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeScenario, ::testing::ValuesIn(kCases), case_name);

}  // namespace

namespace {

using image_test::open_image;

// Shift-JIS names: short names of kanji (a trail byte 0x5C is no
// separator), long names that mtools reads back as Unicode.
TEST(ImageNames, ShiftJisShortAndLongNames) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  ASSERT_TRUE(image_test::make_volume(image, {16, 512, 8 * 1024 * 1024, 2, 0, "", ""}));
  {
    auto v = open_image(image);
    ASSERT_TRUE(v);
    // In Shift-JIS this kanji is 0x95 0x5C. Splitting the path byte by byte would take its second
    // byte for a separator.
    ASSERT_EQ(write_all(*v, "表.TXT"_sj, "kanji"), 0);
    ASSERT_EQ(v->make_dir("メモ"_sj), 0);
    ASSERT_EQ(write_all(*v, "メモ\\長い名前のファイル.txt"_sj, "long kanji"), 0);
    EXPECT_EQ(read_all(*v, "表.txt"_sj), "kanji");
    // Sorted by Shift-JIS bytes: the directory begins with 0x83 and so comes before 0x95.
    EXPECT_EQ(listing(*v, ""), (std::vector<std::string>{"メモ/"_sj, "表.TXT"_sj}));
    std::vector<std::string> inside = listing(*v, "メモ"_sj);
    ASSERT_EQ(inside.size(), 1u);
    // Takes what follows the first space, which is the long name; the alias in front of it is not
    // fixed by this test.
    EXPECT_EQ(inside[0].substr(inside[0].find(' ') + 1), "長い名前のファイル.txt"_sj);
    img::Entry e;
    ASSERT_EQ(v->stat("メモ\\長い名前のファイル.txt"_sj, &e), 0);
    EXPECT_TRUE(e.has_long_name);
    // The alias is not known beforehand, so the one that stat reports is used, and it must lead to
    // the same file.
    EXPECT_EQ(read_all(*v, "メモ\\"_sj + e.short_name), "long kanji");
    // fsck.fat takes the trail byte 0x5C for a backslash: the name goes before it looks.
    ASSERT_EQ(v->rename("表.TXT"_sj, "蕁麻.TXT"_sj), 0);
  }
  std::string metadata = image_test::metadata_bytes(image, 0);
  // The eleven bytes of the name field: two kanji in four bytes, four spaces up to eight, then the
  // extension.
  EXPECT_NE(metadata.find("\x05\x40\x96\x83    TXT"), std::string::npos);  // 0xE5 first is kept as 0x05
  EXPECT_EQ(image_test::mtype(image, 0, "::/蕁麻.TXT", true), "kanji");
  EXPECT_EQ(image_test::mtype(image, 0, "::/メモ/長い名前のファイル.txt", true), "long kanji");
  EXPECT_EQ(image_test::fsck_problems(image, 0, 8 * 1024 * 1024), "");
}

// A file moved to another directory under its long name keeps its short
// name, unless another entry there has it: then it gets a free one.
TEST(ImageNames, AMoveUnderItsLongNameKeepsOrChangesItsAlias) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  ASSERT_TRUE(image_test::make_volume(image, {16, 512, 8 * 1024 * 1024, 2, 0, "", ""}));
  image_test::put_file(scratch.path("x"), "x");
  image_test::mmd(image, 0, "::/SUB");
  image_test::mcopy_in(image, 0, scratch.path("x"), "::/Long File Name.txt");
  image_test::mcopy_in(image, 0, scratch.path("x"), "::/Another Long Name.txt");
  // This file already holds LONGFI~1.TXT in SUB, the alias that "Long File Name.txt" has in the
  // root. The move must therefore change the alias to LONGFI~2.TXT.
  image_test::mcopy_in(image, 0, scratch.path("x"), "::/SUB/Long File Other.txt");
  {
    auto v = open_image(image);
    ASSERT_EQ(v->rename("Long File Name.txt", "SUB\\Long File Name.txt"), 0);
    // Moved by its alias with the last name unchanged: the entry keeps its long name too, as the
    // listing below shows.
    ASSERT_EQ(v->rename("ANOTHE~1.TXT", "SUB\\ANOTHE~1.TXT"), 0);
  }
  EXPECT_EQ(image_test::mdir_names(image, 0, "::/SUB"),
            (std::vector<std::string>{"ANOTHE~1.TXT Another Long Name.txt", "LONGFI~1.TXT Long File Other.txt",
                                      "LONGFI~2.TXT Long File Name.txt"}));
  // Both files must be gone from the root, not just present in SUB.
  EXPECT_EQ(image_test::mdir_names(image, 0, "::/"), (std::vector<std::string>{"SUB/"}));
  EXPECT_EQ(image_test::fsck_problems(image, 0, 8 * 1024 * 1024), "");
}

// Long names of every length of pieces (13 characters to a piece), read
// back in a row, so that nothing of one is taken into the next.
TEST(ImageNames, LongNamesOfWholePiecesReadBackExactly) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  ASSERT_TRUE(image_test::make_volume(image, {12, 512, 1440 * 1024, 1, 224, "", ""}));
  image_test::put_file(scratch.path("x"), "x");
  // The longest name comes first, so that pieces left over from it would show in the shorter ones.
  // "Exactly13.txt" fills its single piece and leaves no room for an end mark, while the
  // 45-character name needs four pieces.
  const std::vector<std::string> names = {"A much longer name than that one, of 45 chars", "Exactly13.txt",
                                          "Twenty-six characters.txt", "Short name.x"};
  for (const std::string& name : names) image_test::mcopy_in(image, 0, scratch.path("x"), "::/" + name);
  auto v = open_image(image);
  img::DirCursor cursor;
  ASSERT_EQ(v->open_dir("", &cursor), 0);
  std::vector<std::string> read;
  img::Entry e;
  while (v->next_entry(&cursor, &e) == 0) read.push_back(e.long_name);
  // Compared unsorted: the entries are expected in the order in which they were copied in.
  EXPECT_EQ(read, names);
}

// A short name that begins with 0xE5 comes back as such, not as a deleted entry.
TEST(ImageNames, AShortNameThatBeginsWithTheDeletedMark) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  ASSERT_TRUE(image_test::make_volume(image, {12, 512, 1440 * 1024, 1, 224, "", ""}));
  {
    auto v = open_image(image);
    ASSERT_EQ(write_all(*v, "蕁.TXT"_sj, "e5"), 0);
  }
  // The root directory of this floppy starts after one boot sector and two FATs of nine sectors,
  // at sector 19; its first 32 bytes are the first entry.
  std::string root = image_test::file_bytes(image, 512 * 19, 32);
  // On the disk 0xE5 as first byte marks a deleted entry, so a name that really begins with it is
  // stored with 0x05 there and turned back when read.
  EXPECT_EQ(root.substr(0, 11), std::string("\x05\x40      TXT"));
  // A new volume, so the name comes from the disk and not from anything the writer still held.
  auto v = open_image(image);
  EXPECT_EQ(listing(*v, ""), (std::vector<std::string>{"蕁.TXT"_sj}));
  EXPECT_EQ(read_all(*v, "蕁.TXT"_sj), "e5");
}

// FAT12 entries that straddle two sectors of the FAT (clusters 341-342 and
// 682-683 of 512-byte sectors, 682-683 of 1,024-byte ones).
TEST(ImageVolumes, Fat12EntriesAcrossSectorBoundaries) {
  SKIP_WITHOUT_REFEREES();
  // A FAT12 entry takes one and a half bytes. Entry 341 starts at byte 511, and entry 682 at byte
  // 1,023, so each has one byte in one sector and one in the next, with 512-byte sectors; with
  // 1,024-byte ones only 682 does.
  const VolumeSpec cases[] = {{12, 512, 1440 * 1024, 1, 224, "", ""}, {12, 1024, 1232 * 1024, 1, 192, "", "-M 0xFE"}};
  for (const VolumeSpec& shape : cases) {
    SCOPED_TRACE(std::to_string(shape.sector_bytes) + "-byte sectors");
    Scratch scratch;
    std::string image = scratch.path("floppy.img");
    ASSERT_TRUE(image_test::make_volume(image, shape));
    // 800 sectors at one sector per cluster make a chain long enough to go past cluster 682.
    std::string big = pattern(static_cast<size_t>(shape.sector_bytes) * 800, 5);
    {
      auto v = open_image(image);
      ASSERT_EQ(write_all(*v, "BIG.BIN", big, 4096), 0);
      ASSERT_EQ(write_all(*v, "SMALL.BIN", "after"), 0);
      int f;
      ASSERT_EQ(v->open_file("BIG.BIN", img::kModeReadWrite, &f), 0);
      uint32_t at;
      uint32_t done;
      // Cutting at 500 sectors frees the last 300 clusters of the chain, so entries are cleared as
      // well as set. SMALL.BIN, written after the big file, must not be harmed by it.
      ASSERT_EQ(v->seek(f, shape.sector_bytes * 500, img::kSeekStart, &at), 0);
      ASSERT_EQ(v->write(f, nullptr, 0, &done), 0);
      ASSERT_EQ(v->close(f), 0);
    }
    EXPECT_TRUE(image_test::mtype(image, 0, "::/BIG.BIN") == big.substr(0, shape.sector_bytes * 500));
    EXPECT_EQ(image_test::mtype(image, 0, "::/SMALL.BIN"), "after");
    EXPECT_EQ(image_test::fsck_problems(image, 0, shape.bytes), "");
  }
}

// A volume of 256-byte logical sectors (older PC-98 hard disks), made by
// our own writer: mkfs.fat makes none, and fsck.fat does not take them, so
// mtools alone referees.
std::string volume_of_256_byte_sectors() {
  // 4,000 sectors of 256 bytes are 1,024,000 bytes. The count goes into the boot sector low byte
  // first: 4,000 is 0x0FA0, stored as A0 0F.
  constexpr uint32_t kSectors = 4000;
  // Starts as all zeros, which in a FAT means free clusters and in a directory no entries, so only
  // the fields that differ are written below.
  std::string v(kSectors * 256, '\0');
  const uint8_t bpb[] = {0xEB, 0x3C, 0x90, 'Z', 'O', 'R', 'V', 'A', ' ', ' ', ' ', 0x00, 0x01, 2, 1, 0, 2,
                         64, 0, kSectors & 0xFF, kSectors >> 8, 0xF8, 12, 0, 17, 0, 8, 0};
  std::memcpy(&v[0], bpb, sizeof bpb);
  v[38] = 0x29;
  // Eleven characters of label followed directly by eight of file system type, 19 bytes in all.
  std::memcpy(&v[43], "SMALLSECTORFAT12   ", 19);
  // The two copies of the FAT start at sectors 1 and 13, bytes 256 and 3,328. The three bytes fill
  // their first two entries, which belong to no cluster.
  for (int copy = 0; copy < 2; ++copy) std::memcpy(&v[256 * (1 + 12 * copy)], "\xF8\xFF\xFF", 3);
  return v;
}

// mtools writes a file that our volume reads and replaces, then our volume writes files that
// mtools reads back, so both directions are covered at this sector size.
TEST(ImageVolumes, LogicalSectorsOf256Bytes) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("small-sectors.img");
  image_test::put_file(image, volume_of_256_byte_sectors());
  image_test::put_file(scratch.path("old"), pattern(3000, 7));
  image_test::mcopy_in(image, 0, scratch.path("old"), "::/OLD.BIN");
  {
    auto v = open_image(image);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->sector_bytes(), 256u);
    EXPECT_EQ(read_all(*v, "OLD.BIN"), pattern(3000, 7));
    // Longer than the 3,000 bytes it replaces, so the new file needs more clusters than the old
    // one had.
    ASSERT_EQ(write_all(*v, "OLD.BIN", pattern(5000, 8)), 0);
    ASSERT_EQ(v->make_dir("A Directory"), 0);
    ASSERT_EQ(write_all(*v, "A Directory\\Inside With A Long Name.txt", pattern(700, 9)), 0);
    uint32_t spc, bps, available, total;
    ASSERT_EQ(v->free_space(&spc, &bps, &available, &total), 0);
    EXPECT_EQ(bps, 256u);
    EXPECT_EQ(spc, 2u);
  }
  EXPECT_TRUE(image_test::mtype(image, 0, "::/OLD.BIN") == pattern(5000, 8));
  EXPECT_TRUE(image_test::mtype(image, 0, "::/A Directory/Inside With A Long Name.txt") == pattern(700, 9));
  EXPECT_EQ(image_test::mdir_names(image, 0, "::/"), (std::vector<std::string>{"ADIREC~1/ A Directory", "OLD.BIN"}));
}

}  // namespace

namespace {

// A directory of hundreds of entries, looked up through the index of its
// names: creates, deletes, renames and a rolled-back call in it, every
// name found in either case and by its long name, whole clusters filled to
// their last slot (128 slots a cluster here), and then the same directory
// read by a fresh volume (no index) and by mtools, and checked by fsck.fat.
TEST(ImageVolumes, LargeDirectoriesAreLookedUpThroughTheirIndex) {
  SKIP_WITHOUT_REFEREES();
  Scratch scratch;
  std::string image = scratch.path("large.img");
  ASSERT_TRUE(image_test::make_volume(image, {16, 1024, 16 * 1024 * 1024, 4, 0, "", ""}));
  // The model of the directory: each step on the volume below is repeated here, and in the end
  // both must agree in names, bytes and count.
  std::map<std::string, std::string> files;  // long name as written -> bytes
  // Every fifth name is a long one of two pieces, three slots with its short entry; the others
  // take one slot. 700 files thus need 140 * 3 + 560 = 980 slots, about eight clusters.
  auto name_of = [](int i) { return i % 5 == 0 ? "Long menu " + std::to_string(i) + ".mnu" : "M" + std::to_string(i) + ".MNU"; };
  {
    auto v = open_image(image);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->make_dir("BIG"), 0);
    for (int i = 0; i < 700; ++i) {
      ASSERT_EQ(write_all(*v, "BIG\\" + name_of(i), "menu " + std::to_string(i)), 0) << i;
      files[name_of(i)] = "menu " + std::to_string(i);
    }
    // Deletes 234 files and leaves 466. The spelling differs from the one created, so the lookup
    // must ignore case for short and long names alike.
    for (int i = 0; i < 700; i += 3) {  // lower case, and the long names in capitals
      std::string spelled = i % 5 == 0 ? "LONG MENU " + std::to_string(i) + ".MNU" : "m" + std::to_string(i) + ".mnu";
      ASSERT_EQ(v->remove("BIG\\" + spelled), 0) << spelled;
      files.erase(name_of(i));
    }
    int h;
    // The name exists in capitals, so an exclusive create in lower case must be refused.
    EXPECT_EQ(v->create("BIG\\m1.mnu", 0, true, &h), dos::kFileExists);
    ASSERT_EQ(write_all(*v, "BIG\\M3.MNU", "again"), 0);  // into a freed slot
    files["M3.MNU"] = "again";
    // The old name must leave the index and the new one enter it; the loop over files and the
    // count check below cover both.
    ASSERT_EQ(v->rename("BIG\\M4.MNU", "BIG\\Renamed four.txt"), 0);
    files["Renamed four.txt"] = files["M4.MNU"];
    files.erase("M4.MNU");
    ASSERT_EQ(v->rename("BIG\\M7.MNU", "M7.MNU"), 0);  // out of the directory and back
    ASSERT_EQ(v->rename("M7.MNU", "BIG\\M7.MNU"), 0);
    ASSERT_EQ(v->create("BIG\\ROLLED.MNU", 0, false, &h), 0);
    uint32_t done;
    // Written before the fault is set, so that only the close can fail.
    ASSERT_EQ(v->write(h, "never", 5, &done), 0);
    img::set_io_fault({0, 5, false, false});  // the close's write into the journal fails: dropped
    EXPECT_NE(v->close(h), 0);
    // Clears the fault before the next writes, which are meant to succeed.
    img::set_io_fault(img::IoFault());
    // The failed close must leave neither an entry nor a name in the index; creating the same name
    // again on the next line must work as if it had never been tried.
    EXPECT_EQ(read_all(*v, "BIG\\ROLLED.MNU"), "<missing>");
    ASSERT_EQ(write_all(*v, "BIG\\ROLLED.MNU", "after all"), 0);
    files["ROLLED.MNU"] = "after all";
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_all(*v, "BIG\\" + name), bytes) << name;
    EXPECT_EQ(read_all(*v, "BIG\\long MENU 10.MNU"), "menu 10");
    EXPECT_EQ(read_all(*v, "BIG\\M698.mnu"), "menu 698");
  }
  auto fresh = open_image(image);
  ASSERT_TRUE(fresh);
  std::vector<std::string> listed = listing(*fresh, "BIG");
  // Finding every expected name is not enough: the equal count, 468, shows that no deleted or
  // renamed entry came back.
  EXPECT_EQ(listed.size(), files.size());
  for (const auto& [name, bytes] : files) EXPECT_EQ(read_all(*fresh, "BIG\\" + name), bytes) << name;
  // Let go before mtools and fsck.fat open the image.
  fresh.reset();
  EXPECT_EQ(image_test::mdir_names(image, 0, "::/BIG").size(), files.size());
  EXPECT_EQ(image_test::mtype(image, 0, "::/BIG/Renamed four.txt"), "menu 4");
  EXPECT_EQ(image_test::mtype(image, 0, "::/BIG/ROLLED.MNU"), "after all");
  EXPECT_EQ(image_test::fsck_problems(image, 0, 16 * 1024 * 1024), "");
}

}  // namespace
