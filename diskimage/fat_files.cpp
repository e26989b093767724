// Opening, creating, committing and closing files.
//
// A file is written whole or not at all (the rule of the DOS file services
// for every drive): a create gives a handle whose bytes wait in held
// clusters, and until its close the path names what it named before, the
// old file or nothing. The close is one transaction: it records the chain,
// points the entry that the path names then at it (with the size, the time
// and the attributes given to create) and frees the old chain, or makes a
// new entry; 5Bh fails there when the name has been taken meanwhile. After
// a write that failed or came up short the close discards the bytes and
// returns that failure. As on DOS, a read-only file cannot be opened for
// writing or created over.
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/fat_paths.h"
#include "diskimage/fat_slot.h"
#include "diskimage/image_volume_state.h"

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

// What DOS refuses to create over.
int refuse_create_over(const PathPlace& p, bool must_be_new) {
  if (p.is_root() || p.entry.is_dir() || p.entry.is_label()) return dos::kAccessDenied;
  if (must_be_new) return dos::kFileExists;
  if (p.entry.attributes() & dos::kReadOnly) return dos::kAccessDenied;
  return 0;
}

// The short slot of a file being closed: its chain, size, time and attributes.
Slot file_slot(Volume::State& s, const OpenFile& f, Slot model) {
  model[kSlotAttributes] = f.attributes;
  set_cluster(&model, f.chain.empty() ? 0 : f.chain[0], s.layout.type);
  set_slot_size(&model, f.size);
  set_slot_stamp(&model, f.date, f.time);
  return model;
}

// The close of a file made by create: its chain, then the entry that the
// path names now (or a new one), then the old chain freed.
int record_replacement(Volume::State& s, OpenFile& f) {
  PathPlace p = f.target;  // what the path names, unless the volume changed since the create
  if (f.seen_changes != s.changes) {
    if (int rc = resolve_path(s.fat(), f.path, &p)) return rc;
  }
  if (p.exists) {
    if (int rc = refuse_create_over(p, f.must_be_new)) return rc;
  }
  for (size_t i = 0; i < f.chain.size(); ++i) {
    uint32_t next = i + 1 < f.chain.size() ? f.chain[i + 1] : s.table->end_mark();
    if (int rc = s.table->set(f.chain[i], next)) return rc;
  }
  if (!f.time_set) dos_stamp(&f.date, &f.time);
  if (!p.exists) {
    std::vector<Slot> slots;
    if (int rc = slots_for_name(s.fat(), p.dir, p.last, file_slot(s, f, Slot{}), nullptr, &slots)) return rc;
    SlotPlace place;
    uint32_t first;
    return add_slots(s.fat(), p.dir, slots, &place, &first, p.first_free);
  }
  uint32_t old = p.entry.cluster();
  if (int rc = write_slot(s.fat(), p.entry.place, file_slot(s, f, p.entry.raw))) return rc;
  return s.table->valid_cluster(old) ? s.table->free_chain(old) : 0;
}

// The entry of a file opened in place, when it is still that file's.
int entry_of_file(Volume::State& s, const OpenFile& f, Slot* raw) {
  if (int rc = s.sectors->read(f.place.sector, f.place.at, raw->data(), 32)) return rc;
  if (std::memcmp(raw->data(), f.name.data(), f.name.size()) != 0) return dos::kFileNotFound;
  return 0;
}

// The close of a file opened in place: only a time set through the handle is left to record.
int record_time(Volume::State& s, OpenFile& f) {
  if (!f.time_set) return 0;
  if (!s.writable()) return dos::kWriteProtected;
  Slot raw;
  if (int rc = entry_of_file(s, f, &raw)) return rc;
  set_slot_stamp(&raw, f.date, f.time);
  return write_slot(s.fat(), f.place, raw);
}

}  // namespace

int check_new_name(std::string_view name) {
  ShortName short_name;
  std::u16string long_name;
  return short_name_of(name, &short_name) || utf16_of(name, &long_name) ? 0 : dos::kPathNotFound;
}

int create_in(Volume::State& s, std::string_view path, int attributes, bool must_be_new, int* handle) {
  if (attributes & (dos::kDirectory | dos::kVolumeLabel)) return dos::kAccessDenied;
  PathPlace p;
  if (int rc = resolve_path(s.fat(), path, &p)) return rc;
  if (p.exists) {
    if (int rc = refuse_create_over(p, must_be_new)) return rc;
  } else if (int rc = check_new_name(p.last)) {
    return rc;
  }
  int h;
  if (int rc = free_handle(s, &h)) return rc;
  OpenFile f;
  f.used = true;
  f.mode = kModeReadWrite;
  f.replacing = true;
  f.path = std::string(path);
  f.must_be_new = must_be_new;
  f.target = p;
  f.seen_changes = s.changes;
  f.attributes = static_cast<uint8_t>((attributes & kCreateAttributes) | dos::kArchive);
  dos_stamp(&f.date, &f.time);
  s.files[h] = std::move(f);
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
  f.place = p.entry.place;
  f.name = p.entry.name();
  f.cluster = p.entry.cluster();
  f.size = p.entry.size();
  f.attributes = p.entry.attributes();
  f.date = p.entry.date();
  f.time = p.entry.time();
  s.files[h] = std::move(f);
  *handle = h;
  return 0;
}

// A create's bytes reach the disk with its name: the commit of its close
// records their checksums, and after a power cut a commit whose bytes did
// not reach the disk is not taken (until then no entry points at them). A
// file opened in place has each write committed by its own call. So nothing
// is flushed ahead here; the journal's checkpoint flushes them all.
int commit_in(Volume::State&, OpenFile&) { return 0; }

int close_in(Volume::State& s, OpenFile& f) {
  if (!f.replacing) return record_time(s, f);
  if (f.failure) return f.failure;  // the file stays as it was
  return record_replacement(s, f);
}

}  // namespace platform::image
