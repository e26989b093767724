// FAT volumes inside PC-98 disk-image files: the drive backend for images,
// beside the one for host directories, behind the same DOS file services.
//
// Images: a bare FAT volume (floppy dumps), FDI, HDI, NHD, HDD, THD, raw
// disks with a PC-98 or an MBR partition table, and the floppy containers
// D88 (several disks in one file), NFD r0 and r1, FDD and DIM
// (image_container.h says how each is recognised); FAT12, FAT16 and FAT32 with logical sectors of 256 to
// 4,096 bytes. Nothing is read into memory whole: sectors go through a
// cache of at most 256 KB per volume (image_sectors.h).
//
// How the DOS layer uses it:
// - A drive letter mapped to an image (for example "A=/srv/pc98/main.hdi",
//   or a partition of it by number, or a disk of a D88 file that holds
//   several) gets a Volume from Volume::open, kept for the run. When the open fails, its message (naming the file) is for
//   the user; the drive is then not ready. describe_image lists the
//   partitions (number, name, type, size, offset) for a user who must
//   choose one.
// - The DOS layer keeps what is the same for every drive: drive letters,
//   each drive's current directory, the handle numbers of the process, the
//   wildcard rules of the searches and the critical-error hook. It passes
//   each call the path inside the volume: CP932 names joined by '\' (or
//   '/'), from the volume's root; "." and ".." are taken here too, never
//   above the root.
// - One DOS call is one Volume call, and at most one transaction on the
//   image (the writes through a create's handle need none):
//     3Ch create(path, attributes, false)   5Bh create(path, attributes, true)
//     3Dh open_file   3Eh close   3Fh read   40h write (0 bytes: truncate)
//     68h commit   abandon (a create given up: the file stays as it was)
//     42h seek   41h remove   56h rename   39h make_dir   3Ah remove_dir
//     3Bh, 47h, 7147h stat (a directory?, its short and long names)
//     4300h/4301h get_attributes/set_attributes   5700h/5701h get/set_file_time
//     4Eh/4Fh, 714Eh/714Fh open_dir, then next_entry for each entry; the
//       DirCursor (8 bytes) fits the find record's reserved bytes
//     36h, 7303h free_space   71A0h file_system_name; find of the volume label: volume_label
//   DOS's rules hold as on host drives: a read-only file cannot be opened
//   for writing, created over or deleted; a rename never replaces a file.
// - Results are 0 or a DOS error code. kWriteProtected, kNotReady,
//   kReadFault and kWriteFault are critical errors: the DOS layer raises
//   them through fail_critical (write protect, not ready, read fault, write
//   fault) for the drive. A read-only image file is a write-protected drive.
// - create() keeps the whole-or-nothing rule of the DOS file services: its
//   handle's bytes take the path's name only at the close, in one step.
//   Until then they go to clusters that are free on disk and held in
//   memory, and the path names what it named before (the old file, or
//   nothing); the close records the chain, points the entry that the path
//   names then at it (or makes a new one; 5Bh fails when the name was taken
//   meanwhile) and frees the old chain. After a write that failed (or came
//   up short: kDiskFull) the close discards them, returns that failure, and
//   the file stays as it was. A time set through the handle is the file's.
// - Before the shell escape runs another program, call suspend_images()
//   (image_host.h): the images' locks are let go, and each volume takes its
//   lock again, puts back what a killed program left and forgets its cache
//   at its next call.
//
// An image stays locked for as long as a volume of it is open (exclusively
// when it is writable): another process that holds a lock on it makes
// open() fail, and another process of ours cannot open it meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/image_partitions.h"

namespace platform::image {

enum class OpenError {
  kNone,
  kCannotOpen,     // the host file cannot be opened
  kLocked,         // another process holds it
  kUnfinished,     // a journal beside it that cannot be put back
  kNotAnImage,     // none of the kinds of image
  kNoDisk,         // no disk of that number in the file
  kNoPartition,    // no FAT partition, or none of that number
  kNotFat,         // the partition asked for is not a FAT volume
  kDamaged,        // its boot sector makes no sense
};

// One disk of an image file.
struct DiskInfo {
  int number = 1;
  std::string name;           // D88: the disk's name (CP932), else ""
  std::string media;          // a floppy container's media ("2HD", ...), or ""
  bool floppy = false;        // of a floppy container
  bool write_protected = false;  // the container says so
  std::string table;          // "PC-98", "MBR", or "" without a partition table
  uint32_t sector_bytes = 0;  // the disk's sectors (0 for a bare volume)
  std::vector<Partition> partitions;  // a bare volume is partition 1
};

// An image's kind, disks and partitions, for the user who must choose one.
struct ImageInfo {
  std::string container;  // "FAT volume", "FDI", "HDI", "NHD", "raw disk", "D88", "NFD r0", ...
  std::vector<DiskInfo> disks;  // one, or the several of a D88 file
  // The first disk's:
  std::string table;
  uint32_t sector_bytes = 0;
  std::vector<Partition> partitions;
};
// Reads an image without changing it: kNone, or the failure with a message.
OpenError describe_image(const char* path, ImageInfo* info, std::string* message);

// A directory entry as the DOS searches show it.
struct Entry {
  std::string short_name;  // "NAME.EXT" (CP932); "" for the root
  std::string long_name;   // CP932; the short name when the entry has no long name
  bool has_long_name = false;
  bool lossy = false;      // its long name shows characters that CP932 lacks as '_'
  int attributes = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint32_t size = 0;
};

// Where a listing stands: the directory and its next slot.
struct DirCursor {
  uint32_t dir = 0;
  uint32_t next = 0;
};

// The clock of the time stamps that new and changed entries get. Local
// time until the program sets its own (the DOS drives set the DOS clock,
// which the tests may fix).
struct StampTime {
  int year, month, day, hour, minute, second;
};
using StampClock = StampTime (*)();
// Sets the clock; null puts local time back.
void set_stamp_clock(StampClock clock);

enum FileMode : int { kModeRead = 0, kModeWrite = 1, kModeReadWrite = 2 };
enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

class Volume {
 public:
  // Opens partition `partition` of an image (0: its first FAT partition),
  // on its disk `disk` (1 up; 0: the first).
  static OpenError open(const char* path, int disk, int partition, std::unique_ptr<Volume>* out,
                        std::string* message);
  static OpenError open(const char* path, int partition, std::unique_ptr<Volume>* out, std::string* message) {
    return open(path, 0, partition, out, message);
  }
  ~Volume();
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  // The image file may not be written, or its container says the disk is protected.
  bool write_protected() const;
  // Why the last call that failed as not ready did (another process took
  // the image after the shell escape, a journal left meanwhile, a change
  // that could not be undone, a file that no longer holds the disk), with
  // the message naming the file.
  OpenError trouble(std::string* message) const;
  const char* file_system_name() const;  // "FAT12", "FAT16" or "FAT32"
  uint32_t sector_bytes() const;
  // Where the volume starts: in the image file for a hard disk or a bare
  // volume, or where its disk starts in the file for a floppy container
  // (so that it tells the volumes of one file apart).
  uint64_t offset() const;

  // --- names -----------------------------------------------------------------
  // What a path names (the root: a directory without names).
  int stat(std::string_view path, Entry* entry);
  int open_dir(std::string_view path, DirCursor* cursor);
  // The next entry ("." and ".." of a subdirectory included, volume labels
  // not); kNoMoreFiles at the end.
  int next_entry(DirCursor* cursor, Entry* entry);
  int make_dir(std::string_view path);
  int remove_dir(std::string_view path);
  int remove(std::string_view path);
  int rename(std::string_view from, std::string_view to);
  int get_attributes(std::string_view path, int* attributes);
  int set_attributes(std::string_view path, int attributes);
  // The volume label (from the root directory, else the boot sector; "" when none).
  int volume_label(std::string* label);
  int set_volume_label(std::string_view label);
  int free_space(uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector, uint32_t* available_clusters,
                 uint32_t* total_clusters);
  // A number that stands for the file or directory a path names, the same
  // for every spelling of it.
  int entry_id(std::string_view path, uint64_t* id);

  // --- files -----------------------------------------------------------------
  int create(std::string_view path, int attributes, bool must_be_new, int* file);
  int open_file(std::string_view path, int mode, int* file);
  int read(int file, void* buffer, uint32_t n, uint32_t* done);
  int write(int file, const void* buffer, uint32_t n, uint32_t* done);
  int seek(int file, int64_t offset, int from, uint32_t* position);
  int get_file_time(int file, uint16_t* date, uint16_t* time);
  int set_file_time(int file, uint16_t date, uint16_t time);
  // 68h: a create's bytes count only with the commit of its close, whose
  // record holds their checksums (a power cut that lost them loses that
  // commit), and each write in place is its own call's: there is nothing to
  // flush ahead, so this only checks the handle. The journal's checkpoints
  // make them durable.
  int commit(int file);
  int close(int file);
  // Closes a handle without recording anything: a create's file stays as it was.
  int abandon(int file);

  struct State;

 private:
  explicit Volume(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace platform::image
