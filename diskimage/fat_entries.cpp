// Calls on names: directories made and removed, files deleted and renamed,
// attributes, and the volume label.
//
// As on DOS: a read-only file cannot be deleted; a rename never replaces
// another entry and never moves a directory into itself; a directory is
// removed only when it holds nothing but "." and "..". New names that are
// valid 8.3 names become short names (upper-cased); others become long
// names with a BASIS~N.EXT alias. A rename keeps a long name when the new
// name is one of the entry's own names (a move to another directory), and
// otherwise writes the entry anew under the new name: the old long-name
// slots are deleted with the old entry, so that no orphaned piece stays.
#include <cstring>

#include "cp932/dos_codes.h"
#include "cp932/dos_short_name.h"
#include "diskimage/fat_dir_index.h"
#include "diskimage/fat_paths.h"
#include "diskimage/fat_slot.h"
#include "diskimage/image_volume_state.h"
#include "sjis/text.h"

namespace platform::image {

namespace {

constexpr uint8_t kLabel = 0x08;
constexpr int kSettable = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
constexpr char kNoName[] = "NO NAME    ";


// Whether a directory holds anything besides "." and "..".
int dir_is_empty(Fat fat, uint32_t cluster, bool* empty) {
  DirReader reader(fat, cluster);
  *empty = true;
  for (;;) {
    DirEntry e;
    bool end;
    if (int rc = reader.next_entry(&e, &end)) return rc;
    if (end) return 0;
    std::string name = text_of(e.name());
    if (name != "." && name != "..") {
      *empty = false;
      return 0;
    }
  }
}

// Points the ".." of a directory that moved at its new parent.
int repoint_parent(Fat fat, uint32_t cluster, uint32_t parent) {
  uint32_t sector = fat.layout.first_sector_of(cluster);
  Slot s;
  if (int rc = fat.sectors.read(sector, 32, s.data(), 32)) return rc;
  if (std::memcmp(s.data(), "..         ", 11) != 0) return 0;
  set_cluster(&s, parent, fat.layout.type);
  return fat.sectors.write(sector, 32, s.data(), 32);
}

int find_label(Fat fat, DirEntry* label, bool* found) {
  *found = false;
  DirReader reader(fat, 0);
  for (;;) {
    DirEntry e;
    bool end;
    if (int rc = reader.next_entry(&e, &end, true)) return rc;
    if (end) return 0;
    if (e.is_label()) {
      *label = e;
      *found = true;
      return 0;
    }
  }
}

std::string trim_label(const uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 11);
  while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
  if (!s.empty() && static_cast<uint8_t>(s[0]) == kSlotStoredE5) s[0] = static_cast<char>(kSlotDeleted);
  return s;
}

// The 11 bytes of a label: upper-cased, padded; false for bytes labels may not hold.
bool label_bytes(std::string_view label, uint8_t* out) {
  std::memset(out, ' ', 11);
  if (label.size() > 11) return false;
  std::string upper = dos::upper_dos_name(label);
  for (size_t i = 0; i < upper.size();) {
    size_t n = sjis::pair_length(upper, i);
    uint8_t b = static_cast<uint8_t>(upper[i]);
    if (n == 1 && (b < 0x20 || b == 0x7F || std::strchr("*?./\\|:+=<>[];,\"", b))) return false;
    i += n;
  }
  std::memcpy(out, upper.data(), upper.size());
  if (out[0] == kSlotDeleted) out[0] = kSlotStoredE5;
  return true;
}

int write_boot_label(Volume::State& s, const uint8_t* bytes) {
  if (!s.layout.label_in_boot) return 0;
  if (int rc = s.sectors->write(0, s.layout.label_offset, bytes, 11)) return rc;
  return s.layout.backup_boot ? s.sectors->write(s.layout.backup_boot, s.layout.label_offset, bytes, 11) : 0;
}

}  // namespace

Slot new_slot(uint8_t attributes) {
  Slot s{};
  s[kSlotAttributes] = attributes;
  uint16_t date;
  uint16_t time;
  dos_stamp(&date, &time);
  set_slot_stamp(&s, date, time);
  return s;
}

int slots_for_name(Fat fat, uint32_t dir, std::string_view name, const Slot& model, const ShortName* own,
                   std::vector<Slot>* slots) {
  slots->clear();
  Slot entry = model;
  ShortName short_name;
  if (short_name_of(name, &short_name)) {
    std::memcpy(entry.data(), short_name.data(), short_name.size());
    slots->push_back(entry);
    return 0;
  }
  std::u16string long_name;
  if (!utf16_of(name, &long_name)) return dos::kPathNotFound;
  std::set<std::string> taken;
  if (int rc = taken_names(fat, dir, &taken)) return rc;
  if (own) taken.erase(text_of(*own));
  std::string alias = dos::make_alias(name, taken);
  if (alias.empty() || !short_name_of(alias, &short_name)) return dos::kPathNotFound;
  *slots = long_name_slots(long_name, short_name);
  std::memcpy(entry.data(), short_name.data(), short_name.size());
  slots->push_back(entry);
  return 0;
}

int make_dir_in(Volume::State& s, std::string_view path) {
  Fat fat = s.fat();
  PathPlace p;
  if (int rc = resolve_path(fat, path, &p)) return rc;
  if (p.exists) return dos::kAccessDenied;
  std::vector<Slot> slots;
  if (int rc = slots_for_name(fat, p.dir, p.last, new_slot(dos::kDirectory), nullptr, &slots)) return rc;
  uint32_t cluster;
  if (int rc = fat.table.allocate(0, &cluster)) return rc;
  if (cluster == 0) return dos::kAccessDenied;
  for (uint32_t i = 0; i < fat.layout.cluster_sectors; ++i) {
    if (int rc = fat.sectors.zero(fat.layout.first_sector_of(cluster) + i)) return rc;
  }
  Slot dot = slots.back();
  std::memcpy(dot.data(), ".          ", 11);
  set_cluster(&dot, cluster, fat.layout.type);
  Slot dotdot = dot;
  std::memcpy(dotdot.data(), "..         ", 11);
  set_cluster(&dotdot, p.dir, fat.layout.type);
  uint32_t first = fat.layout.first_sector_of(cluster);
  if (int rc = fat.sectors.write(first, 0, dot.data(), 32)) return rc;
  if (int rc = fat.sectors.write(first, 32, dotdot.data(), 32)) return rc;
  set_cluster(&slots.back(), cluster, fat.layout.type);
  SlotPlace place;
  uint32_t first_slot;
  return add_slots(fat, p.dir, slots, &place, &first_slot, p.first_free);
}

int remove_dir_in(Volume::State& s, std::string_view path) {
  Fat fat = s.fat();
  PathPlace p;
  if (int rc = resolve_path(fat, path, &p)) return rc;
  if (!p.exists) return dos::kPathNotFound;
  if (p.is_root()) return dos::kAccessDenied;
  if (!p.entry.is_dir()) return dos::kPathNotFound;
  if (p.entry.attributes() & dos::kReadOnly) return dos::kAccessDenied;
  uint32_t cluster;
  if (int rc = dir_cluster_of(fat, p.entry, &cluster)) return rc;
  bool empty;
  if (int rc = dir_is_empty(fat, cluster, &empty)) return rc;
  if (!empty) return dos::kAccessDenied;
  if (int rc = erase_entry(fat, p.dir, p.entry)) return rc;
  if (fat.indexes) fat.indexes->drop(cluster);  // its clusters may become another directory's
  return fat.table.free_chain(cluster);
}

int remove_in(Volume::State& s, std::string_view path) {
  Fat fat = s.fat();
  PathPlace p;
  if (int rc = resolve_path(fat, path, &p)) return rc;
  if (!p.exists) return dos::kFileNotFound;
  if (p.is_root() || p.entry.is_dir() || p.entry.is_label() || (p.entry.attributes() & dos::kReadOnly)) {
    return dos::kAccessDenied;
  }
  if (int rc = erase_entry(fat, p.dir, p.entry)) return rc;
  uint32_t cluster = p.entry.cluster();
  return fat.table.valid_cluster(cluster) ? fat.table.free_chain(cluster) : 0;
}

int rename_in(Volume::State& s, std::string_view from, std::string_view to) {
  Fat fat = s.fat();
  PathPlace f;
  PathPlace t;
  if (int rc = resolve_path(fat, from, &f)) return rc;
  if (!f.exists) return dos::kFileNotFound;
  if (f.is_root()) return dos::kAccessDenied;
  if (int rc = resolve_path(fat, to, &t)) return rc;
  if (t.is_root()) return dos::kAccessDenied;
  bool same_dir = t.dir == f.dir;
  bool same = t.exists && same_dir && t.entry.place.index == f.entry.place.index;
  if (t.exists && !same) return dos::kAccessDenied;
  uint32_t cluster = f.entry.cluster();
  if (f.entry.is_dir()) {
    for (uint32_t d : t.dirs) {
      if (d == cluster) return dos::kAccessDenied;  // into itself
    }
  }
  ShortName own = f.entry.name();
  bool keep = same_name(t.last, text_of(own)) || (!f.entry.long_name.empty() && t.last == f.entry.long_name);
  if (keep && same_dir) return 0;
  if (keep) {  // moved under its long name: its short name may be another's there
    DirEntry other;
    bool taken;
    if (int rc = find_entry(fat, t.dir, text_of(own), &other, &taken)) return rc;
    keep = !taken;
  }
  std::vector<Slot> slots;
  int rc = keep ? read_entry_slots(fat, f.dir, f.entry, &slots, nullptr)
                : slots_for_name(fat, t.dir, t.last, f.entry.raw, same_dir ? &own : nullptr, &slots);
  if (rc) return rc;
  SlotPlace place;
  uint32_t first;
  if (int rc2 = add_slots(fat, t.dir, slots, &place, &first, t.exists ? 0 : t.first_free)) return rc2;
  if (int rc2 = erase_entry(fat, f.dir, f.entry)) return rc2;
  if (f.entry.is_dir() && !same_dir && fat.table.valid_cluster(cluster)) return repoint_parent(fat, cluster, t.dir);
  return 0;
}

int set_attributes_in(Volume::State& s, std::string_view path, int attributes) {
  if (attributes & (dos::kDirectory | dos::kVolumeLabel)) return dos::kAccessDenied;
  Fat fat = s.fat();
  PathPlace p;
  if (int rc = resolve_path(fat, path, &p)) return rc;
  if (!p.exists) return dos::kFileNotFound;
  if (p.is_root()) return dos::kAccessDenied;
  Slot raw = p.entry.raw;
  raw[kSlotAttributes] =
      static_cast<uint8_t>((raw[kSlotAttributes] & (dos::kDirectory | dos::kVolumeLabel)) | (attributes & kSettable));
  return write_slot(fat, p.entry.place, raw);
}

int volume_label_in(Volume::State& s, std::string* label) {
  DirEntry e;
  bool found;
  if (int rc = find_label(s.fat(), &e, &found)) return rc;
  if (found) {
    *label = trim_label(e.raw.data());
    return 0;
  }
  label->clear();
  if (!s.layout.label_in_boot) return 0;
  uint8_t bytes[11];
  if (int rc = s.sectors->read(0, s.layout.label_offset, bytes, 11)) return rc;
  if (std::memcmp(bytes, kNoName, 11) != 0) *label = trim_label(bytes);
  return 0;
}

int set_volume_label_in(Volume::State& s, std::string_view label) {
  uint8_t bytes[11];
  if (!label_bytes(label, bytes)) return dos::kAccessDenied;
  Fat fat = s.fat();
  DirEntry e;
  bool found;
  if (int rc = find_label(fat, &e, &found)) return rc;
  if (label.empty()) {
    if (found) {
      if (int rc = erase_entry(fat, 0, e)) return rc;
    }
    return write_boot_label(s, reinterpret_cast<const uint8_t*>(kNoName));
  }
  Slot slot = found ? e.raw : new_slot(kLabel);
  std::memcpy(slot.data(), bytes, 11);
  if (found) {
    if (int rc = write_slot(fat, e.place, slot)) return rc;
  } else {
    SlotPlace place;
    uint32_t first;
    if (int rc = add_slots(fat, 0, {slot}, &place, &first)) return rc;
  }
  return write_boot_label(s, bytes);
}

}  // namespace platform::image
