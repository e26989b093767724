// Disk images for the tests of the image volumes, and the referees that
// judge them: volumes made by mkfs.fat, wrapped by our own small writer in
// each container and partition table, filled and read back with mtools
// (at a byte offset, MTOOLS_SKIP_CHECK=1), each partition checked with
// fsck.fat -n.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::image {
class Volume;
}

namespace image_test {

// Whether mkfs.fat, mtools and fsck.fat are there; tests skip without them.
bool have_referees();
#define SKIP_WITHOUT_REFEREES() \
  if (!image_test::have_referees()) GTEST_SKIP() << "mkfs.fat, mtools or fsck.fat is missing"

struct Run {
  int status;
  std::string out;  // standard output and standard error
};
// Runs a shell command line with MTOOLS_SKIP_CHECK=1; with `shift_jis`,
// mtools reads short names in code page 932 (it writes them wrongly so,
// and adds long names to entries that need none: for reading only).
Run run(const std::string& command, bool shift_jis = false);
std::string quote(const std::string& text);

// A fresh host directory (on /dev/shm when there is one), removed with
// everything in it.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// A FAT volume made by mkfs.fat.
struct VolumeSpec {
  int fat = 16;                 // 12, 16 or 32
  int sector_bytes = 512;
  uint64_t bytes = 0;           // a multiple of 1,024
  int cluster_sectors = 0;      // 0: mkfs.fat's choice
  int root_entries = 0;         // 0: mkfs.fat's choice
  std::string label;
  std::string extra;            // further mkfs.fat options
};
// Makes the volume file; fails the test (and returns false) when mkfs.fat refuses.
bool make_volume(const std::string& path, const VolumeSpec& shape);

enum class Wrap { kBare, kFdi, kHdi, kNhd, kPc98, kMbr, kHdd, kThd };

// A disk around one or more volume files.
struct DiskSpec {
  Wrap wrap = Wrap::kBare;
  uint32_t sector_bytes = 512;  // the disk's (HDI, NHD, PC-98)
  uint32_t heads = 8;
  uint32_t sectors = 17;        // per track
  std::vector<std::string> volumes;  // volume files, in partition order
  bool extended = false;        // MBR: the second and later volumes as logical partitions
  // HDD, THD: the file ends here (bytes), before the disk does; 0: the whole disk.
  uint64_t file_bytes = 0;
  // The PC-98 table in sector 1 (byte 256 of a disk of 256-byte sectors) instead of at byte 512.
  bool table_in_sector_1 = false;
};

// The geometry of THD disks: 8 heads of 33 sectors of 256 bytes.
inline constexpr uint32_t kThdHeads = 8;
inline constexpr uint32_t kThdSectors = 33;

// Writes the image file; the byte offset of each volume in it.
std::vector<uint64_t> write_image(const std::string& path, const DiskSpec& shape);

// -i argument of mtools for the volume at an offset.
std::string at_offset(const std::string& image, uint64_t offset);

// fsck.fat -n on the bytes [offset, offset + size) copied out (zeros past
// the file's end): "" when it reports nothing, else what it said.
std::string fsck_problems(const std::string& image, uint64_t offset, uint64_t size);
// fsck.fat -n on a volume's bytes.
std::string fsck_volume(const std::string& volume_bytes);

// The boot sector, FATs and root directory of a FAT12/16 volume at an
// offset: what must not change when a call is undone (data written into
// free clusters may stay).
std::string metadata_bytes(const std::string& image, uint64_t offset);

// The bytes of a file, or of part of one.
std::string file_bytes(const std::string& path);
std::string file_bytes(const std::string& path, uint64_t offset, uint64_t size);
void put_file(const std::string& path, const std::string& bytes);
void patch_file(const std::string& path, uint64_t offset, const std::string& bytes);

// mtools, for a volume at an offset of an image ("::/DIR/NAME" paths).
void mcopy_in(const std::string& image, uint64_t offset, const std::string& host, const std::string& dos);
void mmd(const std::string& image, uint64_t offset, const std::string& dos);
// The bytes of a file in the volume, or "<missing>" when mtools cannot read it.
std::string mtype(const std::string& image, uint64_t offset, const std::string& dos, bool shift_jis = false);
// The names of a directory as mdir shows them: "NAME.EXT" or "NAME.EXT LONG NAME", directories with a
// trailing '/', "." and ".." left out, sorted.
std::vector<std::string> mdir_names(const std::string& image, uint64_t offset, const std::string& dos);
// mattrib's letters of a file: some of "ASHR".
std::string mattrib(const std::string& image, uint64_t offset, const std::string& dos);
// The time mcopy -m gives the host copy of a file ("YYYY-MM-DD HH:MM:SS").
std::string mtime(const std::string& image, uint64_t offset, const std::string& dos);

// A process that holds an fcntl lock on a file (as other programs take
// them) for as long as the object lives.
class Locker {
 public:
  Locker(const std::string& path, short type);  // F_WRLCK or F_RDLCK
  ~Locker();
  Locker(const Locker&) = delete;
  Locker& operator=(const Locker&) = delete;
  bool locked() const { return locked_; }

 private:
  int pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};
// Whether another process can take a write lock on a file now.
bool others_may_lock(const std::string& path);

// The first FAT partition of an image, opened through the volume library;
// a test failure (and null) when it does not open.
std::unique_ptr<platform::image::Volume> open_image(const std::string& image);

// A whole file through a volume, read in pieces of `chunk` bytes:
// "<missing>" when it cannot be opened, "<read error>" after a failed read.
std::string read_all(platform::image::Volume& v, const std::string& path, uint32_t chunk = 4096);
// A whole file written through create in pieces of `chunk` bytes, and
// closed: 0, the first failure, or -1 when a write came up short.
int write_all(platform::image::Volume& v, const std::string& path, const std::string& bytes, uint32_t chunk = 4000);

}  // namespace image_test
