// The sectors of one FAT volume inside an image file: a small cache in
// front of the file, and the transaction through which the changes of one
// DOS call reach the image.
//
// Boot sector, FAT, directories and the data of clusters that already
// belong to a file change in the cache. commit() writes their old bytes to
// the journal and flushes it, writes the new ones to the image, flushes
// the image and empties the journal, so that the image is never anything
// but as before the call or as after it. When changes fill the cache in
// the middle of a call they go out early the same way (the journal already
// holds their old bytes when the image changes). A change to the copy of
// the FAT that is read is written to every copy.
//
// Data put into clusters that are free on disk needs no journal: nothing
// reads it until a committed FAT points there. write_fresh() sends it
// straight to the image; the flush of the next commit takes it along.
//
// abort() drops the changes of a failed call; those that went out early
// are rolled back from the journal. When even that fails the volume is
// broken: every later call fails, and the next opener rolls back.
//
// The sectors' bytes go through the disk's map (disk_io.h): offsets are the
// disk's, which the map turns into places in the file.
//
// Memory: at most kCacheBytes of cached sectors (at least kMinSlots of
// them), whatever the size of the volume. Sector numbers are checked
// against the volume on every call: nothing is read or written outside it.
// Results are 0 or a DOS error (read or write fault, write protected).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diskimage/disk_io.h"
#include "diskimage/image_host.h"
#include "diskimage/image_journal.h"

namespace platform::image {

inline constexpr size_t kCacheBytes = 256 * 1024;
inline constexpr size_t kMinSlots = 16;

class VolumeSectors {
 public:
  VolumeSectors(ImageHost* image, DiskIo* io, uint64_t offset, uint32_t sector_bytes, uint32_t sectors);
  VolumeSectors(const VolumeSectors&) = delete;
  VolumeSectors& operator=(const VolumeSectors&) = delete;

  // The FAT copies: a change to a sector of [first, first + per_copy) also
  // goes to the same sector of each of the other copies that follow it.
  void set_fat_copies(uint32_t first, uint32_t per_copy, uint32_t copies);

  uint32_t sector_bytes() const { return sector_bytes_; }
  uint32_t sectors() const { return sectors_; }
  bool broken() const { return broken_; }

  // Bytes [at, at + n) of one sector.
  int read(uint32_t sector, uint32_t at, void* out, uint32_t n);
  int write(uint32_t sector, uint32_t at, const void* in, uint32_t n);
  // A whole sector set to zeros, without reading it first.
  int zero(uint32_t sector);

  // Whole sectors of file data: cached copies where there are any, else
  // straight from the image.
  int read_data(uint32_t first, uint32_t count, void* out);
  // Whole sectors of clusters that are free on disk, straight to the image.
  int write_fresh(uint32_t first, uint32_t count, const void* in);

  // Whether the current call has changed anything yet.
  bool changed() const { return dirty_ != 0 || early_; }
  int commit();
  void abort();
  // Drops every cached sector (after another program may have written the image).
  void forget();

 private:
  struct Slot {
    uint32_t sector = 0;
    bool valid = false;
    bool dirty = false;
    uint32_t next = 0;  // the list by use: towards the less recently used
    uint32_t prev = 0;  // towards the more recently used
  };

  uint64_t offset_of(uint32_t sector) const;
  uint8_t* data_of(uint32_t slot) { return buffer_.data() + static_cast<size_t>(slot) * sector_bytes_; }
  void touch(uint32_t slot);
  int slot_for(uint32_t sector, bool fill, uint32_t* slot);
  int make_room();
  void drop(uint32_t slot);
  // The sectors a changed sector is written to (its FAT copies).
  void copies_of(uint32_t sector, std::vector<uint32_t>* out) const;
  int journal_old(const std::vector<uint32_t>& slots);
  int write_out(const std::vector<uint32_t>& slots);
  std::vector<uint32_t> dirty_slots() const;
  int fail_write(int host_errno);
  // Gives a sector (and its FAT copies) its place before it first changes.
  int place(uint32_t sector);

  ImageHost* image_;
  DiskIo& io_;
  Journal& journal_;
  uint64_t offset_;
  uint32_t sector_bytes_;
  uint32_t sectors_;
  uint32_t fat_first_ = 0;
  uint32_t fat_per_copy_ = 0;
  uint32_t fat_copies_ = 1;

  std::vector<uint8_t> buffer_;
  std::vector<Slot> slots_;
  uint32_t head_;  // the list's sentinel: its next is the most, its prev the least recently used
  std::unordered_map<uint32_t, uint32_t> index_;
  size_t dirty_ = 0;
  bool early_ = false;  // changes of the current call already in the image
  bool broken_ = false;
  std::unordered_set<uint32_t> journaled_;  // sectors whose old bytes the journal holds
};

}  // namespace platform::image
