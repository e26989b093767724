// Opening, creating and closing files.
//
// create over an existing file changes nothing until the close: the new
// bytes wait in held clusters, and the close records their chain, points
// the entry at it (with the size, time and the attributes given to create)
// and frees the old chain, all in one transaction. A create of a new name
// makes its empty entry at once, as DOS does, and fills it the same way at
// the close. After a write that failed or came up short the close leaves
// the file as it was. As on DOS, a read-only file cannot be opened for
// writing or created over.
#include <cstring>

#include "platform/dos.h"
#include "platform/fat_paths.h"
#include "platform/image_bytes.h"
#include "platform/image_volume_state.h"

namespace platform::image {

namespace {

constexpr int kCreateAttributes = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;

int free_handle(Volume::State& s, int* handle) {
  for (int h = 0; h < kMaxOpenFiles; ++h) {
    if (!s.files[h].used) {
      *handle = h;
      return 0;
    }
  }
  return dos::kTooManyOpenFiles;
}

// Makes the empty entry of a new file.
int make_entry(Volume::State& s, const PathPlace& p, uint8_t attributes, SlotPlace* place, ShortName* name) {
  std::vector<Slot> slots;
  if (int rc = slots_for_name(s.fat(), p.dir, p.last, new_slot(attributes), nullptr, &slots)) return rc;
  std::memcpy(name->data(), slots.back().data(), name->size());
  uint32_t first;
  return add_slots(s.fat(), p.dir, slots, place, &first);
}

// The entry of an open file, when it is still that file's.
int entry_of_file(Volume::State& s, const OpenFile& f, Slot* raw) {
  if (int rc = s.sectors->read(f.place.sector, f.place.at, raw->data(), 32)) return rc;
  if (std::memcmp(raw->data(), f.name.data(), f.name.size()) != 0) return dos::kFileNotFound;
  return 0;
}

// The close of a file made by create: its chain, then its entry, then the old chain freed.
int record_replacement(Volume::State& s, OpenFile& f) {
  Slot raw;
  if (int rc = entry_of_file(s, f, &raw)) return rc;
  uint32_t old = get16(&raw[26]) | static_cast<uint32_t>(get16(&raw[20])) << 16;
  if (f.chain.empty() && f.size == 0 && old == 0 && get32(&raw[28]) == 0 && !f.time_set &&
      raw[11] == f.attributes) {
    return 0;  // an empty new file stays as create made it
  }
  for (size_t i = 0; i < f.chain.size(); ++i) {
    uint32_t next = i + 1 < f.chain.size() ? f.chain[i + 1] : s.table->end_mark();
    if (int rc = s.table->set(f.chain[i], next)) return rc;
  }
  uint32_t first = f.chain.empty() ? 0 : f.chain[0];
  if (!f.time_set) dos_stamp(&f.date, &f.time);
  raw[11] = f.attributes;
  set_cluster(&raw, first, s.layout.type);
  put32(&raw[28], f.size);
  put16(&raw[22], f.time);
  put16(&raw[24], f.date);
  if (int rc = write_slot(s.fat(), f.place, raw)) return rc;
  return s.table->valid_cluster(old) && old != first ? s.table->free_chain(old) : 0;
}

// The close of a file opened in place: only a time set after the last write is left to record.
int record_time(Volume::State& s, OpenFile& f) {
  if (!f.time_set) return 0;
  if (!s.image->writable) return dos::kWriteProtected;
  Slot raw;
  if (int rc = entry_of_file(s, f, &raw)) return rc;
  put16(&raw[22], f.time);
  put16(&raw[24], f.date);
  return write_slot(s.fat(), f.place, raw);
}

}  // namespace

int create_in(Volume::State& s, std::string_view path, int attributes, bool must_be_new, int* handle) {
  if (attributes & (dos::kDirectory | dos::kVolumeLabel)) return dos::kAccessDenied;
  PathPlace p;
  if (int rc = resolve_path(s.fat(), path, &p)) return rc;
  int h;
  if (int rc = free_handle(s, &h)) return rc;
  OpenFile f;
  f.used = true;
  f.mode = kModeReadWrite;
  f.replacing = true;
  f.dir = p.dir;
  f.attributes = static_cast<uint8_t>((attributes & kCreateAttributes) | dos::kArchive);
  dos_stamp(&f.date, &f.time);
  if (p.exists) {
    if (p.is_root() || p.entry.is_dir() || p.entry.is_label()) return dos::kAccessDenied;
    if (must_be_new) return dos::kFileExists;
    if (p.entry.attributes() & dos::kReadOnly) return dos::kAccessDenied;
    f.place = p.entry.place;
    f.name = p.entry.name();
  } else if (int rc = make_entry(s, p, f.attributes, &f.place, &f.name)) {
    return rc;
  }
  s.files[h] = f;
  *handle = h;
  return 0;
}

int open_in(Volume::State& s, std::string_view path, int mode, int* handle) {
  mode &= 7;
  if (mode > kModeReadWrite) return dos::kInvalidAccess;
  PathPlace p;
  if (int rc = resolve_path(s.fat(), path, &p)) return rc;
  if (!p.exists) return dos::kFileNotFound;
  if (p.is_root() || p.entry.is_dir() || p.entry.is_label()) return dos::kAccessDenied;
  if (mode != kModeRead && (p.entry.attributes() & dos::kReadOnly)) return dos::kAccessDenied;
  if (int rc = check_chain(s, p.entry.cluster(), p.entry.size())) return rc;
  int h;
  if (int rc = free_handle(s, &h)) return rc;
  OpenFile f;
  f.used = true;
  f.mode = mode;
  f.dir = p.dir;
  f.place = p.entry.place;
  f.name = p.entry.name();
  f.cluster = p.entry.cluster();
  f.size = p.entry.size();
  f.attributes = p.entry.attributes();
  f.date = p.entry.date();
  f.time = p.entry.time();
  s.files[h] = f;
  *handle = h;
  return 0;
}

int close_in(Volume::State& s, OpenFile& f) {
  if (!f.replacing) return record_time(s, f);
  if (f.failed) return 0;  // a write failed: the file stays as it was
  return record_replacement(s, f);
}

}  // namespace platform::image
