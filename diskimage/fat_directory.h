// Directories of a FAT volume: reading their 32-byte slots, finding an entry
// by name, adding entries and marking them deleted.
//
// A directory is named by its first cluster; 0 is the root (the fixed
// region of FAT12/16, the root cluster's chain on FAT32). A directory ends
// at its last slot, or earlier at a slot that begins with 0; slots past that
// mark count as free. Reading is bounded: at most 65,536 slots, and a chain
// that comes round on itself is a read fault.
//
// Each entry comes with its long name when the long-name slots before it
// are whole: their order numbers count down to 1 and each carries the
// checksum of its short name. Other long-name slots are passed over.
// Adding an entry takes a run of free slots, growing the directory by
// zeroed clusters when none is long enough (the fixed root cannot grow);
// deleting one marks its long-name slots deleted with it, so that no
// orphaned pieces stay behind.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/fat_names.h"
#include "diskimage/fat_slot.h"
#include "diskimage/fat_table.h"

namespace platform::image {

inline constexpr uint32_t kMaxDirSlots = 65536;

// Where a slot lies.
struct SlotPlace {
  uint32_t index = 0;
  uint32_t sector = 0;
  uint32_t at = 0;  // byte in the sector
};

// A file or directory entry with its long name.
struct DirEntry {
  Slot raw{};
  SlotPlace place;          // of the short entry
  uint32_t first_slot = 0;  // of its long-name slots (place.index when it has none)
  std::string long_name;    // CP932; empty when it has none
  bool lossy = false;       // the long name has characters that CP932 lacks

  ShortName name() const;
  uint8_t attributes() const { return raw[kSlotAttributes]; }
  uint32_t size() const { return slot_size(raw); }
  uint16_t time() const { return slot_time(raw); }
  uint16_t date() const { return slot_date(raw); }
  uint32_t cluster() const { return slot_cluster(raw); }  // the high half too (it is 0 on FAT12/16)
  bool is_dir() const { return (raw[kSlotAttributes] & 0x10) != 0; }
  bool is_label() const { return (raw[kSlotAttributes] & 0x18) == 0x08; }
};

// Sets the first cluster of an entry (high half on FAT32 only).
void set_cluster(Slot* raw, uint32_t cluster, FatType type);

class DirReader {
 public:
  DirReader(Fat fat, uint32_t dir, uint32_t start = 0);
  // The next slot, or *end after the directory's last one.
  int next_slot(SlotPlace* place, Slot* slot, bool* end);
  // The next entry (volume labels only with `labels`), or *end at the
  // directory's end or its 0 mark.
  int next_entry(DirEntry* entry, bool* end, bool labels = false);
  // The cluster that holds the slot last read (0 in the fixed root).
  uint32_t cluster() const { return last_cluster_; }
  // The first slot read that was free (deleted, or the end mark), or UINT32_MAX.
  uint32_t first_free() const { return first_free_; }
  // The slot that the next read gives.
  uint32_t position() const { return index_; }

 private:
  void advance();

  Fat fat_;
  bool fixed_;
  uint32_t first_;
  uint32_t index_;
  uint32_t cluster_ = 0;  // holds slot index_ (0: past the chain's end)
  uint32_t last_cluster_ = 0;
  uint32_t first_free_ = UINT32_MAX;
  LoopCheck loop_{0};
  int error_ = 0;
  uint32_t buffered_ = UINT32_MAX;
  std::vector<uint8_t> buffer_;
};

// The entry that a name (trimmed, CP932) names in a directory: by its
// short name, or by its long name, letters in either case (the first in
// the directory when several do). When it is not found, *first_free (if
// asked for) is the first free slot, where a search for room can start.
// Large directories are looked up through their index (fat_dir_index.h).
int find_entry(Fat fat, uint32_t dir, std::string_view name, DirEntry* entry, bool* found,
               uint32_t* first_free = nullptr);
// The short names ("NAME.EXT") that a directory's entries take.
int taken_names(Fat fat, uint32_t dir, std::set<std::string>* names);

// Writes the slots of a new entry (long-name slots, then its short entry)
// into a run of free slots; *place is where its short entry went, *first
// where its first slot went. kAccessDenied when the directory cannot hold
// them. `from`: no slot before it is free (a search that went through the
// directory found so).
int add_slots(Fat fat, uint32_t dir, const std::vector<Slot>& slots, SlotPlace* place, uint32_t* first,
              uint32_t from = 0);
// The slots of an entry (its long-name slots, then its short one) and
// where they lie (either may be null).
int read_entry_slots(Fat fat, uint32_t dir, const DirEntry& entry, std::vector<Slot>* slots,
                     std::vector<SlotPlace>* places);
// Marks an entry's slots deleted.
int erase_entry(Fat fat, uint32_t dir, const DirEntry& entry);
// Writes an entry's short slot back.
int write_slot(Fat fat, const SlotPlace& place, const Slot& slot);

}  // namespace platform::image
