// The sectors of one FAT volume inside an image file: a small cache in
// front of the file and its journal, and the transaction through which the
// changes of one DOS call reach them.
//
// Boot sector, FAT, directories and the data of clusters that already
// belong to a file change in the cache. commit() appends the changed
// sectors to the image's write-ahead journal (image_journal.h), which a
// checkpoint later puts into the image: the image is never anything but as
// before a call or as after it. A sector is read from the journal when it
// holds the sector, else from the image. When changes fill the cache in the
// middle of a call they go to the journal early, as part of the call's
// transaction. A change to the copy of the FAT that is read is written to
// every copy.
//
// Data put into clusters that are free on disk needs no journal: nothing
// reads it until a committed FAT points there. write_fresh() sends it
// straight to the image, and the next commit records its checksum, so that
// a commit whose data never reached the disk is not taken after a power cut.
//
// Another program may write the image under us: a sector that the cache
// read from the image is written only while the image still holds what was
// read (else the call fails, not ready, and the cache is dropped), and the
// journal proves the same before each checkpoint. When it refuses, the
// volume is broken: every later call fails, and the journal stays for the
// user.
//
// abort() drops the changes of a failed call, those that went to the
// journal early too.
//
// The sectors' bytes go through the disk's map (disk_io.h): offsets are the
// disk's, which the map turns into places in the file.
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
#include <vector>

#include "diskimage/disk_io.h"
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
  bool broken() const { return broken_ || journal_.refused(); }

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
  // Makes every committed change durable in the image (between the
  // changes of a call, when nothing of it went to the journal yet). 0 or a
  // DOS error.
  int checkpoint();
  // Moves on with every checkpoint of the image's journal.
  uint64_t checkpoints() const { return journal_.checkpoints(); }

 private:
  struct Slot {
    uint32_t sector = 0;
    bool valid = false;
    bool dirty = false;
    bool from_image = false;  // read from the image, whose bytes then had checksum `read_sum`
    uint64_t read_sum = 0;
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
  int stage(const std::vector<uint32_t>& slots);
  int fill(uint32_t slot, uint32_t sector);
  std::vector<uint32_t> dirty_slots() const;
  int fail_write(int host_errno);
  // Gives a sector (and its FAT copies) its place before it first changes.
  int place(uint32_t sector);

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
};

}  // namespace platform::image
