// Directory slots, entries with their long names, and adding and deleting entries.
#include "diskimage/fat_directory.h"

#include <algorithm>
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/fat_dir_index.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr size_t kMaxPieces = 20;  // 20 x 13 characters hold the longest name

bool is_free(const Slot& s) { return s[kSlotName] == kSlotEnd || s[kSlotName] == kSlotDeleted; }
bool is_long_name_slot(const Slot& s) { return (s[kSlotAttributes] & 0x3F) == kLongNameAttributes; }

// Long-name slots seen so far, waiting for their short entry (fixed
// arrays: this runs for every entry of every directory read).
struct Pieces {
  bool active = false;
  uint32_t count = 0;  // pieces of the name
  uint32_t next = 0;   // the order number expected next
  uint8_t checksum = 0;
  uint32_t first = 0;
  char16_t chars[kMaxPieces][kLongNameChars];
  size_t lengths[kMaxPieces];

  void take(const Slot& s, uint32_t index) {
    uint32_t order = s[kSlotOrder] & 0x1F;
    if (s[kSlotOrder] & 0x40) {
      active = order >= 1 && order <= kMaxPieces;
      count = next = order;
      checksum = s[kSlotChecksum];
      first = index;
    } else if (!active || order != next || s[kSlotChecksum] != checksum) {
      active = false;
    }
    if (!active) return;
    lengths[order - 1] = read_long_name_piece(s.data(), chars[order - 1]);
    --next;
  }

  // The long name for a short entry, when the pieces before it are whole.
  bool name_for(const ShortName& name, std::u16string* out) {
    bool whole = active && next == 0 && checksum == long_name_checksum(name);
    active = false;
    if (!whole) return false;
    out->clear();
    for (uint32_t i = 0; i < count; ++i) {
      out->append(chars[i], lengths[i]);
      if (lengths[i] < kLongNameChars) break;
    }
    return !out->empty();
  }
};

}  // namespace

ShortName DirEntry::name() const {
  ShortName n;
  std::memcpy(n.data(), raw.data(), n.size());
  return n;
}
void set_cluster(Slot* raw, uint32_t cluster, FatType type) {
  put16(&(*raw)[kSlotClusterLow], cluster);
  put16(&(*raw)[kSlotClusterHigh], type == FatType::kFat32 ? cluster >> 16 : 0);
}

DirReader::DirReader(Fat fat, uint32_t dir, uint32_t start) : fat_(fat), index_(start) {
  fixed_ = dir == 0 && fat.layout.type != FatType::kFat32;
  first_ = dir == 0 ? fat.layout.root_cluster : dir;
  if (fixed_) return;
  if (!fat.table.valid_cluster(first_)) {
    error_ = dos::kReadFault;
    return;
  }
  cluster_ = first_;
  loop_ = LoopCheck(first_);
  for (uint32_t k = 0; k < start / fat.layout.entries_per_cluster() && cluster_ != 0 && error_ == 0; ++k) {
    advance();
  }
}

// On to the next cluster of the chain (0 past its end); a fault shows at the next call.
void DirReader::advance() {
  if ((error_ = fat_.table.next(cluster_, &cluster_)) != 0) return;
  if (cluster_ != 0 && !loop_.step(cluster_)) error_ = dos::kReadFault;  // the directory comes round
}

int DirReader::next_slot(SlotPlace* place, Slot* slot, bool* end) {
  *end = false;
  if (error_) return error_;
  uint32_t bytes = fat_.layout.sector_bytes;
  uint32_t per_cluster = fat_.layout.entries_per_cluster();
  uint32_t sector;
  uint32_t at;
  if (fixed_) {
    if (index_ >= fat_.layout.root_entries) return *end = true, 0;
    sector = fat_.layout.root_first + index_ * 32 / bytes;
    at = index_ * 32 % bytes;
  } else {
    if (cluster_ == 0 || index_ >= kMaxDirSlots) return *end = true, 0;
    uint32_t in_cluster = index_ % per_cluster;
    sector = fat_.layout.first_sector_of(cluster_) + in_cluster * 32 / bytes;
    at = in_cluster * 32 % bytes;
  }
  if (sector != buffered_) {
    buffer_.resize(bytes);
    if ((error_ = fat_.sectors.read(sector, 0, buffer_.data(), bytes)) != 0) return error_;
    buffered_ = sector;
  }
  std::memcpy(slot->data(), buffer_.data() + at, slot->size());
  *place = SlotPlace{index_, sector, at};
  if (first_free_ == UINT32_MAX && is_free(*slot)) first_free_ = index_;
  last_cluster_ = cluster_;
  ++index_;
  if (!fixed_ && index_ % per_cluster == 0) advance();
  return 0;
}

int DirReader::next_entry(DirEntry* entry, bool* end, bool labels) {
  Pieces pieces;
  for (;;) {
    SlotPlace place;
    Slot s;
    if (int rc = next_slot(&place, &s, end)) return rc;
    if (*end) return 0;
    if (s[kSlotName] == kSlotEnd) return *end = true, 0;
    if (s[kSlotName] == kSlotDeleted) {
      pieces.active = false;
      continue;
    }
    if (is_long_name_slot(s)) {
      pieces.take(s, place.index);
      continue;
    }
    DirEntry e;
    e.raw = s;
    e.place = place;
    e.first_slot = place.index;
    std::u16string name;
    if (pieces.name_for(e.name(), &name)) {
      e.first_slot = pieces.first;
      e.long_name = cp932_of(name, &e.lossy);
    }
    if (e.is_label() && !labels) continue;
    *entry = e;
    return 0;
  }
}

namespace {

bool has_lower_case(const Slot& raw) {
  for (size_t i = 0; i < 11; ++i) {
    if (raw[i] >= 'a' && raw[i] <= 'z') return true;
  }
  return false;
}

// Whether an entry's short name is `name`: its bytes against the 8.3 form
// when the name has one (a short name written in lower case by another
// system is compared as text).
bool short_name_is(const DirEntry& e, std::string_view name, const ShortName* form) {
  if (form && std::memcmp(e.raw.data(), form->data(), form->size()) == 0) return true;
  return (!form || has_lower_case(e.raw)) && same_name(text_of(e.name()), name);
}


// Whether an entry is the one a name names.
bool names_entry(const DirEntry& e, std::string_view name, const ShortName* form) {
  return short_name_is(e, name, form) || (!e.lossy && !e.long_name.empty() && same_name(e.long_name, name));
}

// Indexes a large directory that a lookup went through without finding
// its name: one more pass, once.
int index_directory(Fat fat, uint32_t dir, uint32_t first_free) {
  std::vector<DirIndexes::Named> named;
  DirReader reader(fat, dir);
  for (;;) {
    bool end;
    DirEntry e;
    if (int rc = reader.next_entry(&e, &end)) return rc;
    if (end) break;
    named.push_back({e.first_slot, text_of(e.name()), e.lossy ? std::string() : e.long_name});
  }
  fat.indexes->keep(dir, named, first_free);
  return 0;
}

// The lookup through a directory's index: the entries kept under the
// name's keys (the name itself, and its 8.3 form), read from the disk and
// checked (another name may have the same key).
int find_indexed(Fat fat, DirIndexes::Index* ix, uint32_t dir, std::string_view name, const ShortName* form,
                 DirEntry* entry, bool* found, uint32_t* first_free) {
  uint64_t keys[2] = {DirIndexes::key(name), form ? DirIndexes::key(text_of(*form)) : DirIndexes::key(name)};
  std::vector<uint32_t> firsts;
  for (int k = 0; k < (keys[1] == keys[0] ? 1 : 2); ++k) {
    auto [from, to] = ix->names.equal_range(keys[k]);
    for (auto it = from; it != to; ++it) firsts.push_back(it->second);
  }
  std::sort(firsts.begin(), firsts.end());
  firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
  for (uint32_t first : firsts) {
    DirReader reader(fat, dir, first);
    DirEntry e;
    bool end;
    if (int rc = reader.next_entry(&e, &end)) return rc;
    uint64_t own[2] = {DirIndexes::key(text_of(e.name())), 0};
    own[1] = e.lossy || e.long_name.empty() ? own[0] : DirIndexes::key(e.long_name);
    bool keyed = !end && e.first_slot == first &&
                 (own[0] == keys[0] || own[0] == keys[1] || own[1] == keys[0] || own[1] == keys[1]);
    if (!keyed) {  // never: the index would not be what the directory holds
      fat.indexes->drop(dir);
      return find_entry(fat, dir, name, entry, found, first_free);
    }
    if (names_entry(e, name, form)) {
      *entry = e;
      *found = true;
      return 0;
    }
  }
  if (first_free) *first_free = ix->first_free;
  return 0;
}

}  // namespace

int find_entry(Fat fat, uint32_t dir, std::string_view name, DirEntry* entry, bool* found, uint32_t* first_free) {
  *found = false;
  ShortName form;
  bool has_form = short_name_of(name, &form);
  if (fat.indexes) {
    if (DirIndexes::Index* ix = fat.indexes->find(dir)) {
      return find_indexed(fat, ix, dir, name, has_form ? &form : nullptr, entry, found, first_free);
    }
  }
  DirReader reader(fat, dir);
  for (;;) {
    bool end;
    DirEntry e;
    if (int rc = reader.next_entry(&e, &end)) return rc;
    if (end) {
      uint32_t free = reader.first_free() == UINT32_MAX ? 0 : reader.first_free();
      if (first_free) *first_free = free;
      if (fat.indexes && reader.position() >= kIndexFrom) {
        return index_directory(fat, dir, reader.first_free() == UINT32_MAX ? reader.position() : free);
      }
      return 0;
    }
    if (names_entry(e, name, has_form ? &form : nullptr)) {
      *entry = e;
      *found = true;
      return 0;
    }
  }
}

int taken_names(Fat fat, uint32_t dir, std::set<std::string>* names) {
  DirReader reader(fat, dir);
  for (;;) {
    bool end;
    DirEntry e;
    if (int rc = reader.next_entry(&e, &end, true)) return rc;
    if (end) return 0;
    names->insert(text_of(e.name()));
  }
}

int write_slot(Fat fat, const SlotPlace& place, const Slot& slot) {
  return fat.sectors.write(place.sector, place.at, slot.data(), static_cast<uint32_t>(slot.size()));
}

namespace {

// A run of free slots long enough for `count`, found in one pass.
struct Room {
  uint32_t total = 0;         // slots in the directory
  uint32_t end_mark = UINT32_MAX;  // index of the first slot that begins with 0
  uint32_t run_start = 0;
  uint32_t run = 0;           // free slots from run_start
  uint32_t last_cluster = 0;  // of the directory's chain
};

// From the slot before `from` on (so that the directory's last cluster is
// known even when `from` lies just past its end, as an index may say).
int survey(Fat fat, uint32_t dir, uint32_t count, uint32_t from, Room* room) {
  uint32_t start = from > 0 ? from - 1 : 0;
  DirReader reader(fat, dir, start);
  room->total = start;
  for (;;) {
    SlotPlace place;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&place, &s, &end)) return rc;
    if (end) return 0;
    room->total = place.index + 1;
    room->last_cluster = reader.cluster() ? reader.cluster() : room->last_cluster;
    if (s[kSlotName] == kSlotEnd && room->end_mark == UINT32_MAX) room->end_mark = place.index;
    if (place.index < from) continue;
    if (is_free(s) || place.index >= room->end_mark) {
      if (room->run == 0) room->run_start = place.index;
      if (++room->run >= count) return 0;
    } else {
      room->run = 0;
    }
  }
}

// Grows a directory's chain by zeroed clusters until its last free run holds `count`.
int grow(Fat fat, uint32_t dir, uint32_t count, Room* room) {
  bool fixed = dir == 0 && fat.layout.type != FatType::kFat32;
  uint32_t per_cluster = fat.layout.entries_per_cluster();
  while (room->run < count) {
    if (fixed || room->total + per_cluster > kMaxDirSlots) return dos::kAccessDenied;
    uint32_t c;
    if (int rc = fat.table.allocate(room->last_cluster, &c)) return rc;
    if (c == 0) return dos::kAccessDenied;
    for (uint32_t i = 0; i < fat.layout.cluster_sectors; ++i) {
      if (int rc = fat.sectors.zero(fat.layout.first_sector_of(c) + i)) return rc;
    }
    if (room->run == 0) room->run_start = room->total;
    room->run += per_cluster;
    room->total += per_cluster;
    room->last_cluster = c;
    if (room->end_mark == UINT32_MAX) room->end_mark = room->total - per_cluster;
  }
  return 0;
}

}  // namespace

int add_slots(Fat fat, uint32_t dir, const std::vector<Slot>& slots, SlotPlace* place, uint32_t* first,
              uint32_t from) {
  uint32_t count = static_cast<uint32_t>(slots.size());
  Room room;
  if (int rc = survey(fat, dir, count, from, &room)) return rc;
  if (room.run < count) {
    if (int rc = grow(fat, dir, count, &room)) return rc;
  }
  DirReader reader(fat, dir, room.run_start);
  for (uint32_t i = 0; i < count; ++i) {
    Slot old;
    bool end;
    if (int rc = reader.next_slot(place, &old, &end)) return rc;
    if (end) return dos::kAccessDenied;
    if (int rc = write_slot(fat, *place, slots[i])) return rc;
    if (i == 0) *first = place->index;
  }
  if (fat.indexes) fat.indexes->added(dir, slots, *first);
  // Slots past the end mark count as free whatever they hold: the slot
  // after the new ones must still end the directory.
  uint32_t after = room.run_start + count;
  if (after > room.end_mark && after < room.total) {
    SlotPlace next;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&next, &s, &end)) return rc;
    if (!end && s[kSlotName] != kSlotEnd) {
      uint8_t zero = 0;
      if (int rc = fat.sectors.write(next.sector, next.at, &zero, 1)) return rc;
    }
  }
  return 0;
}

int read_entry_slots(Fat fat, uint32_t dir, const DirEntry& entry, std::vector<Slot>* slots,
                     std::vector<SlotPlace>* places) {
  DirReader reader(fat, dir, entry.first_slot);
  for (uint32_t i = entry.first_slot; i <= entry.place.index; ++i) {
    SlotPlace place;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&place, &s, &end)) return rc;
    if (end) return dos::kReadFault;
    if (slots) slots->push_back(s);
    if (places) places->push_back(place);
  }
  return 0;
}

int erase_entry(Fat fat, uint32_t dir, const DirEntry& entry) {
  std::vector<SlotPlace> places;
  if (int rc = read_entry_slots(fat, dir, entry, nullptr, &places)) return rc;
  for (const SlotPlace& place : places) {
    uint8_t deleted = kSlotDeleted;
    if (int rc = fat.sectors.write(place.sector, place.at, &deleted, 1)) return rc;
  }
  if (fat.indexes) fat.indexes->erased(dir, entry.name(), entry.lossy ? std::string() : entry.long_name, entry.first_slot);
  return 0;
}

}  // namespace platform::image
