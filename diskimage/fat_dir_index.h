// The names of large directories kept in memory, so that looking a name up
// in a directory of thousands of entries, or making a new entry there (the
// converter writes 5,000 menus into one), does not read the whole
// directory each time.
//
// An index holds, for one directory, a hash of each name of its entries
// (short and long, single-byte letters folded to capitals) with the slot
// where the entry begins, and the first slot from which a new entry may be
// looked for. It is made by the first lookup that goes through the whole of a
// directory of at least kIndexFrom slots without finding the name, and kept
// exact by the volume's own changes to that directory (entries added or
// deleted). It is dropped when a call is rolled back, when its directory is
// removed, and whenever the volume forgets its cache (another program may
// have written the image). A lookup that the index answers still reads the
// entry it names from the disk and checks its name.
//
// Memory: at most kMaxIndexes directories, the least recently used one
// dropped first; each about 40 bytes a name, so it grows with its
// directory (of at most 65,536 slots), never with the volume.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diskimage/fat_names.h"

namespace platform::image {

inline constexpr uint32_t kIndexFrom = 256;
inline constexpr size_t kMaxIndexes = 4;

class DirIndexes {
 public:
  struct Index {
    uint32_t dir = 0;
    std::unordered_multimap<uint64_t, uint32_t> names;  // hash of a folded name -> first slot
    uint32_t first_free = 0;  // no slot before it is free
  };

  // The index of a directory, or null.
  Index* find(uint32_t dir);
  // Keeps a directory's index, made from its entries: each entry's first
  // slot with its short name and long name ("" for none).
  struct Named {
    uint32_t first_slot;
    std::string short_name;
    std::string long_name;
  };
  void keep(uint32_t dir, const std::vector<Named>& entries, uint32_t first_free);

  // The volume's own changes to a directory: the slots of an entry written
  // from `first` (a short entry and the long-name slots before it), or an
  // entry's slots deleted.
  void added(uint32_t dir, const std::vector<Slot>& slots, uint32_t first);
  void erased(uint32_t dir, const ShortName& short_name, const std::string& long_name, uint32_t first);

  void drop(uint32_t dir);
  void clear() { indexes_.clear(); }

  // The key under which a name is kept.
  static uint64_t key(std::string_view name);

 private:
  std::list<Index> indexes_;  // the most recently used first
};

}  // namespace platform::image
