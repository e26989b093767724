// Directory slots, entries with their long names, and adding and deleting entries.
#include "platform/fat_directory.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/image_bytes.h"

namespace platform::image {

namespace {

constexpr uint8_t kDeleted = 0xE5;
constexpr size_t kMaxPieces = 20;  // 20 x 13 characters hold the longest name

bool is_free(const Slot& s) { return s[0] == 0x00 || s[0] == kDeleted; }
bool is_long_name_slot(const Slot& s) { return (s[11] & 0x3F) == kLongNameAttributes; }

// Long-name slots seen so far, waiting for their short entry (fixed
// arrays: this runs for every entry of every directory read).
struct Pieces {
  // False until a slot with the 0x40 bit starts a run, and again once the run is broken or used.
  bool active = false;
  uint32_t count = 0;  // pieces of the name
  uint32_t next = 0;   // the order number expected next
  uint8_t checksum = 0;
  // Slot index of the piece that starts the run, which is where the whole entry begins on the
  // disk.
  uint32_t first = 0;
  char16_t chars[kMaxPieces][kLongNameChars];
  size_t lengths[kMaxPieces];

  // Pieces come in falling order, the 0x40 bit marking the first one met. A name of three pieces
  // has the order bytes 0x43, 2, 1: count and next start at 3, and next is 0 after the third.
  void take(const Slot& s, uint32_t index) {
    uint32_t order = s[0] & 0x1F;
    if (s[0] & 0x40) {
      active = order >= 1 && order <= kMaxPieces;
      count = next = order;
      checksum = s[13];
      first = index;
    } else if (!active || order != next || s[13] != checksum) {
      // One piece out of order or with another checksum spoils the whole run. Later pieces are
      // then ignored until the next 0x40 slot.
      active = false;
    }
    if (!active) return;
    lengths[order - 1] = read_long_name_piece(s.data(), chars[order - 1]);
    --next;
  }

  // The long name for a short entry, when the pieces before it are whole.
  bool name_for(const ShortName& name, std::u16string* out) {
    // The checksum ties the pieces to this very short name. If the short entry was replaced
    // without its long-name slots, they no longer match and the entry has only its short name.
    bool whole = active && next == 0 && checksum == long_name_checksum(name);
    // Cleared whether or not the name is whole, so that pieces cannot pass on to a later entry.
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
uint32_t DirEntry::size() const { return get32(&raw[28]); }
uint16_t DirEntry::time() const { return get16(&raw[22]); }
uint16_t DirEntry::date() const { return get16(&raw[24]); }
uint32_t DirEntry::cluster() const { return get16(&raw[26]) | static_cast<uint32_t>(get16(&raw[20])) << 16; }

void set_cluster(Slot* raw, uint32_t cluster, FatType type) {
  put16(&(*raw)[26], cluster);
  // The upper half is written as 0 on the other FAT types, because cluster() reads both halves
  // whatever the type is.
  put16(&(*raw)[20], type == FatType::kFat32 ? cluster >> 16 : 0);
}

DirReader::DirReader(Fat fat, uint32_t dir, uint32_t start) : fat_(fat), index_(start) {
  // Directory 0 is the root. Except on FAT32 it is a fixed run of sectors with no cluster chain,
  // so it needs none of the walking below.
  fixed_ = dir == 0 && fat.layout.type != FatType::kFat32;
  first_ = dir == 0 ? fat.layout.root_cluster : dir;
  if (fixed_) return;
  if (!fat.table.valid_cluster(first_)) {
    error_ = dos::kReadFault;
    return;
  }
  cluster_ = first_;
  loop_ = LoopCheck(first_);
  // Walks the chain to the cluster that holds `start`: with 128 slots a cluster, slot 300 takes
  // two steps and is slot 44 there. If the chain ends sooner, next_slot reports the end.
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
  // An error sticks: once one has occurred, every later call returns it again.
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
    // With 512-byte sectors, slot 20 of a cluster lies at byte 640, so it is in the second sector
    // at offset 128.
    sector = fat_.layout.first_sector_of(cluster_) + in_cluster * 32 / bytes;
    at = in_cluster * 32 % bytes;
  }
  // A sector is read once for all its slots. The buffer does not see writes made meanwhile through
  // fat.sectors, so a slot read after such a write may show its old bytes.
  if (sector != buffered_) {
    buffer_.resize(bytes);
    if ((error_ = fat_.sectors.read(sector, 0, buffer_.data(), bytes)) != 0) return error_;
    buffered_ = sector;
  }
  std::memcpy(slot->data(), buffer_.data() + at, slot->size());
  *place = SlotPlace{index_, sector, at};
  if (first_free_ == UINT32_MAX && is_free(*slot)) first_free_ = index_;
  // Noted before advance(), which may set cluster_ to 0 at the end of the chain.
  last_cluster_ = cluster_;
  ++index_;
  // The slot just read is still returned as good when this step fails; the error waits in error_.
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
    // Entries end at the first slot that begins with 0, even if the directory has more slots.
    // survey() uses next_slot instead and goes on past it.
    if (s[0] == 0x00) return *end = true, 0;
    if (s[0] == kDeleted) {
      // A deleted slot between the pieces and their short entry breaks the run.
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
      // The entry now begins at its first long-name slot, so that erase_entry deletes those too.
      // Without a whole long name it begins at the short entry, and stray pieces before it are
      // left alone.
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
  // Text is compared only when the bytes cannot decide: the name has no 8.3 form, or the stored
  // name has small letters, which the form would not match.
  return (!form || has_lower_case(e.raw)) && same_name(text_of(e.name()), name);
}

}  // namespace

int find_entry(Fat fat, uint32_t dir, std::string_view name, DirEntry* entry, bool* found, uint32_t* first_free) {
  *found = false;
  ShortName form;
  bool has_form = short_name_of(name, &form);
  DirReader reader(fat, dir);
  for (;;) {
    bool end;
    DirEntry e;
    if (int rc = reader.next_entry(&e, &end)) return rc;
    if (end) {
      // UINT32_MAX means that no free slot was passed. The caller then gets 0, which makes a later
      // search start from the beginning. *first_free is set only when the name was not found.
      if (first_free) *first_free = reader.first_free() == UINT32_MAX ? 0 : reader.first_free();
      return 0;
    }
    if (short_name_is(e, name, has_form ? &form : nullptr) ||
        (!e.lossy && !e.long_name.empty() && same_name(e.long_name, name))) {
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
    // Labels are asked for here, unlike in find_entry, so a volume label's text counts as taken.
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

// Slots before `from` are not looked at, so a free run that starts earlier is missed or seen only
// in part. The run left in *room at the end of the directory is the one grow() extends.
int survey(Fat fat, uint32_t dir, uint32_t count, uint32_t from, Room* room) {
  DirReader reader(fat, dir, from);
  room->total = from;
  for (;;) {
    SlotPlace place;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&place, &s, &end)) return rc;
    if (end) return 0;
    room->total = place.index + 1;
    room->last_cluster = reader.cluster() ? reader.cluster() : room->last_cluster;
    if (s[0] == 0x00 && room->end_mark == UINT32_MAX) room->end_mark = place.index;
    // After the end mark a slot is free whatever its bytes are, because next_entry never gets that
    // far.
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
    // A fixed root cannot grow, and a chain may not pass kMaxDirSlots, where next_slot stops
    // reading. Both cases give the same error as a full volume.
    if (fixed || room->total + per_cluster > kMaxDirSlots) return dos::kAccessDenied;
    uint32_t c;
    if (int rc = fat.table.allocate(room->last_cluster, &c)) return rc;
    if (c == 0) return dos::kAccessDenied;
    // Every sector of the new cluster is cleared, since old file data there would otherwise be
    // read as directory entries.
    for (uint32_t i = 0; i < fat.layout.cluster_sectors; ++i) {
      if (int rc = fat.sectors.zero(fat.layout.first_sector_of(c) + i)) return rc;
    }
    // Free slots at the old end join the new cluster in one run. With 128 slots of which the last
    // two are free, run_start stays 126 and run grows from 2 to 130.
    if (room->run == 0) room->run_start = room->total;
    room->run += per_cluster;
    room->total += per_cluster;
    room->last_cluster = c;
    // The directory had no zero slot until now, so the first slot of the new cluster is the end
    // mark. total already includes that cluster, hence the subtraction.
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
  // A second pass over the chosen run finds the disk place of each slot, including those in
  // clusters that grow() has just added.
  DirReader reader(fat, dir, room.run_start);
  for (uint32_t i = 0; i < count; ++i) {
    Slot old;
    bool end;
    if (int rc = reader.next_slot(place, &old, &end)) return rc;
    if (end) return dos::kAccessDenied;
    // Slots are written in the order given, so the short entry must come last in `slots`. *place
    // is then left at it, while *first is the start of the whole entry.
    if (int rc = write_slot(fat, *place, slots[i])) return rc;
    if (i == 0) *first = place->index;
  }
  // Slots past the end mark count as free whatever they hold: the slot
  // after the new ones must still end the directory.
  uint32_t after = room.run_start + count;
  if (after > room.end_mark && after < room.total) {
    SlotPlace next;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&next, &s, &end)) return rc;
    if (!end && s[0] != 0x00) {
      uint8_t zero = 0;
      if (int rc = fat.sectors.write(next.sector, next.at, &zero, 1)) return rc;
    }
  }
  return 0;
}

int read_entry_slots(Fat fat, uint32_t dir, const DirEntry& entry, std::vector<Slot>* slots,
                     std::vector<SlotPlace>* places) {
  DirReader reader(fat, dir, entry.first_slot);
  // Both ends are included, so the short entry comes last. Results are appended to the vectors
  // without clearing them, and either pointer may be null.
  for (uint32_t i = entry.first_slot; i <= entry.place.index; ++i) {
    SlotPlace place;
    Slot s;
    bool end;
    if (int rc = reader.next_slot(&place, &s, &end)) return rc;
    // The entry was read from these slots before, so a directory that ends among them is reported
    // as a read fault.
    if (end) return dos::kReadFault;
    if (slots) slots->push_back(s);
    if (places) places->push_back(place);
  }
  return 0;
}

int erase_entry(Fat fat, uint32_t dir, const DirEntry& entry) {
  std::vector<SlotPlace> places;
  if (int rc = read_entry_slots(fat, dir, entry, nullptr, &places)) return rc;
  // All places are known before the first write, so a read error leaves the entry untouched, but a
  // failed write can leave it partly deleted. Only the first byte of each slot changes, and the
  // entry's clusters are not freed here.
  for (const SlotPlace& place : places) {
    uint8_t deleted = kDeleted;
    if (int rc = fat.sectors.write(place.sector, place.at, &deleted, 1)) return rc;
  }
  return 0;
}

}  // namespace platform::image
