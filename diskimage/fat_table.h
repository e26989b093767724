// The file allocation table of a volume: entries, chains and allocation.
//
// Entries are read from the copy of the FAT that DOS reads and changed
// through the sector cache, which writes every copy. A chain is followed one
// checked step at a time: an entry that is free, reserved, bad or past the
// last cluster in the middle of a chain is a read fault, and so is a chain
// with more steps than the volume has clusters (a loop).
//
// New clusters are taken only where the FAT says free and nothing in memory
// holds them: clusters reserved for files being replaced (their bytes are
// written before any FAT points at them), and clusters freed (or given up
// by a file being replaced) since the journal's last checkpoint: until then
// the image on the disk may still point at them, and a power cut would
// bring that back, so their old contents must stay. When nothing else is
// free, a checkpoint lets them go.
//
// Memory: the reserved and freed sets grow with the files being written,
// never with the volume. The free count is worked out once, reading the FAT
// one sector at a time, and then kept up to date.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "diskimage/fat_layout.h"
#include "diskimage/image_sectors.h"

namespace platform::image {

class FatTable {
 public:
  FatTable(VolumeSectors* sectors, const FatLayout& layout);

  bool valid_cluster(uint32_t c) const { return c >= 2 && c <= layout_.max_cluster(); }
  uint32_t end_mark() const;

  int get(uint32_t cluster, uint32_t* value);
  int set(uint32_t cluster, uint32_t value);
  // The cluster after `cluster` in its chain, 0 at the chain's end.
  int next(uint32_t cluster, uint32_t* next);

  // A free cluster that nothing holds, or 0 when the volume is full.
  // Marks nothing.
  int find_free(uint32_t* cluster);
  // Takes a free cluster as the new end of a chain (after `tail`, or a new
  // chain when it is 0); *cluster is 0 when the volume is full.
  int allocate(uint32_t tail, uint32_t* cluster);
  // Frees a chain from `first` up to its end or the first link that leads
  // nowhere; with `keep` set, `first` stays as the chain's end and only
  // what follows it is freed.
  int free_chain(uint32_t first, bool keep = false);

  // Clusters held in memory for a file being replaced; a released one may
  // hold its bytes, and is not taken again before the next checkpoint.
  void reserve(uint32_t c) { reserved_.insert(c); }
  void release(uint32_t c) {
    reserved_.erase(c);
    freed_.insert(c);
  }
  bool reserved(uint32_t c) const { return reserved_.count(c) != 0; }
  // Clusters that are free and not held: what DOS reports as available.
  int available(uint32_t* count);

  // Before the current call commits: a FAT32 volume's information sector
  // gets the new free count, so that it never disagrees with the FAT.
  int record_free_count();
  // The current call is committed: what it freed waits for the next checkpoint.
  void end_call() {
    freed_.insert(freed_now_.begin(), freed_now_.end());
    freed_now_.clear();
    changed_ = false;
  }
  // After a call that was rolled back, or after another program may have
  // changed the volume: the free count is worked out again.
  void forget();

 private:
  int entry_place(uint32_t cluster, uint32_t* sector, uint32_t* at) const;
  int read_entry_bytes(uint32_t cluster, uint8_t* b);
  bool held(uint32_t c) const { return reserved_.count(c) != 0 || freed_.count(c) != 0 || freed_now_.count(c) != 0; }
  // Lets the clusters freed before the last checkpoint go.
  void after_checkpoints();
  int scan_free(uint32_t from, uint32_t to, uint32_t* found);
  int find_unheld(uint32_t* cluster);
  int count_free(uint32_t* count);

  VolumeSectors* sectors_;
  FatLayout layout_;
  uint32_t hint_ = 2;
  int64_t free_ = -1;  // free clusters in the FAT, -1 until counted
  bool changed_ = false;  // the FAT changed in the current call
  std::unordered_set<uint32_t> reserved_;
  std::unordered_set<uint32_t> freed_;      // by committed calls, since the checkpoint
  std::unordered_set<uint32_t> freed_now_;  // by the current call
  uint64_t checkpoints_ = 0;                // of the journal, when freed_ was last let go
};

// Finds a loop in a chain as it is followed, in constant memory (Brent's
// method: a marker jumps to the current cluster at each power of two of
// steps; meeting it again means the chain came round).
class LoopCheck {
 public:
  explicit LoopCheck(uint32_t first) : marker_(first) {}
  // False when `cluster`, the next one in the chain, closes a loop.
  bool step(uint32_t cluster) {
    if (cluster == marker_) return false;
    if (++walked_ == span_) {
      marker_ = cluster;
      span_ *= 2;
      walked_ = 0;
    }
    return true;
  }

 private:
  uint32_t marker_;
  uint64_t span_ = 1;
  uint64_t walked_ = 0;
};

class DirIndexes;

// The parts of an open volume that its directories and files work through.
struct Fat {
  const FatLayout& layout;
  VolumeSectors& sectors;
  FatTable& table;
  DirIndexes* indexes = nullptr;  // the names of its large directories (fat_dir_index.h)
};

}  // namespace platform::image
