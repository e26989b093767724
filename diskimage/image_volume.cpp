// Opening image volumes, the frame of every call, and the calls that only read.
#include "diskimage/image_volume.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/fat_paths.h"
#include "diskimage/floppy_map.h"
#include "diskimage/image_container.h"
#include "diskimage/image_journal.h"
#include "diskimage/image_volume_state.h"

namespace platform::image {

namespace {

// Upper limit of what read_layout() reads to find the boot sector; a partition smaller than this
// is read whole instead.
constexpr size_t kBootBytes = 4096;

// The returned reader keeps a reference to the file, so the file has to outlive it. A read that
// comes back short counts as a failure, the same as a host error: asking for 512 bytes and getting
// 100 gives false.
ReadAt reader_of(const HostFile& file) {
  return [&file](uint64_t offset, void* out, size_t n) {
    size_t got;
    return file.read_at(offset, out, n, &got) == 0 && got == n;
  };
}

// Builds the message after recognise_image() has refused the file. A known signature gets its own
// wording, so that a damaged or cut-off image is not reported as an unknown kind of file.
std::string not_an_image(const char* path, const HostFile& file, uint64_t size) {
  if (const char* kind = signature_kind(reader_of(file), size)) {
    return std::string(path) + ": not a disk image: it begins as " + kind +
           " images do, but its header does not agree with the file (or holds no disk)";
  }
  return std::string(path) +
         ": not a disk image (neither a FAT volume, FDI, HDI, NHD, HDD, THD, D88, NFD, FDD or DIM, nor a disk "
         "with a PC-98 or MBR partition table)";
}

// The disk a number asks for (0: the first), or the failure.
OpenError choose_disk(std::vector<DiskImage>* disks, int number, const char* path, DiskImage* out,
                      std::string* message) {
  // Numbers count from 1, so 0 and 1 both give index 0. A negative number turns into a huge size_t
  // in the cast and is refused by the range check below.
  size_t i = number == 0 ? 0 : static_cast<size_t>(number - 1);
  if (i >= disks->size()) {
    *message = std::string(path) + ": the image has no disk " + std::to_string(number) + " (it holds " +
               std::to_string(disks->size()) + (disks->size() == 1 ? " disk)" : " disks)");
    return OpenError::kNoDisk;
  }
  *out = std::move((*disks)[i]);
  return OpenError::kNone;
}

// The partition a number asks for (0: the first FAT one), or the failure.
OpenError choose(const DiskImage& disk, int number, const char* path, Partition* out, std::string* message) {
  // A floppy without a volume gets its own message before the loop, since talk of partition
  // numbers would not help there.
  if (disk.floppy && disk.partitions.empty()) {
    *message = std::string(path) + ": its floppy holds no FAT volume";
    return OpenError::kNoPartition;
  }
  for (const Partition& p : disk.partitions) {
    // With number 0 the partitions that are not FAT are passed over; with an explicit number the
    // match is taken whatever its type and then refused if it is not FAT. For partition 1 of
    // another type and partition 2 FAT, 0 picks 2, 1 gives kNotFat and 3 falls through to
    // kNoPartition.
    if ((number == 0 && p.fat) || (number != 0 && p.number == number)) {
      if (!p.fat) {
        *message = std::string(path) + ": partition " + std::to_string(number) + " is not a FAT volume (" + p.type + ")";
        return OpenError::kNotFat;
      }
      *out = p;
      return OpenError::kNone;
    }
  }
  *message = std::string(path) +
             (number == 0 ? ": the image has no FAT partition" : ": the image has no partition " + std::to_string(number));
  return OpenError::kNoPartition;
}

OpenError read_layout(ImageHost& image, const DiskImage& disk, const Partition& p, FatLayout* layout,
                      std::string* message) {
  // When the disk description already carries boot parameters, they are parsed in place of the
  // boot sector and nothing is read from the image.
  std::vector<uint8_t> boot = disk.floppy_bpb;
  if (boot.empty()) {
    boot.resize(p.size < kBootBytes ? static_cast<size_t>(p.size) : kBootBytes);
    // A short-lived DiskIo of its own: the volume's is not built until the layout is known. It
    // goes through the disk's map because p.offset is an offset on the disk, not in the file.
    DiskIo io(&image, disk.map.get());
    if (io.read(p.offset, boot.data(), boot.size()) != 0) {
      *message = image.path + ": the boot sector of its FAT volume cannot be read";
      return OpenError::kDamaged;
    }
  }
  std::string why;
  if (!parse_boot_sector(boot.data(), boot.size(), p.size, layout, &why)) {
    *message = image.path + ": its FAT volume is damaged: " + why;
    return OpenError::kDamaged;
  }
  return OpenError::kNone;
}

// The number is the caller's and counts from 1, so that it can be given back to Volume::open() as
// it is.
DiskInfo disk_info(const DiskImage& d, int number) {
  DiskInfo info;
  info.number = number;
  info.name = d.name;
  info.media = d.media;
  info.floppy = d.floppy;
  info.write_protected = d.write_protected;
  info.table = table_name(d.table);
  info.sector_bytes = d.geometry.sector_bytes;
  info.partitions = d.partitions;
  return info;
}

// After another program may have written the image: its size again, and a
// floppy's map as its container now says (the same disk, with the grid it
// had). While the journal holds changes (proved to fit what the other
// program left), the map stays ours: it holds the places those changes
// use. False when the file no longer holds the disk.
bool reload_map(Volume::State& s) {
  // The size is renewed whatever kind of map the disk has, and before recognise_image() below,
  // which needs the current one.
  uint64_t size = 0;
  if (s.image->file.size(&size) != 0) return false;
  s.image->size = size;
  auto* floppy = dynamic_cast<FloppyMap*>(s.map.get());
  if (!floppy || s.image->journal->holds_changes()) return true;
  std::vector<DiskImage> disks;
  // s.disk is at least 1, because open() stores 1 when asked for disk 0; the count is checked here
  // since the index s.disk - 1 is used next.
  if (!recognise_image(reader_of(s.image->file), s.image->size, s.disk, &disks) ||
      static_cast<size_t>(s.disk) > disks.size()) {
    return false;
  }
  // The new map is copied into the existing object rather than put in its place, because DiskIo
  // was given a plain pointer to that object. The sector size has to match: the cache and the
  // layout were built with the old one.
  auto* fresh = dynamic_cast<FloppyMap*>(disks[s.disk - 1].map.get());
  if (!fresh || fresh->sector_bytes() != floppy->sector_bytes()) return false;
  *floppy = *fresh;
  return true;
}

// tm counts years from 1900 and months from 0, while StampTime holds the calendar year and months
// from 1.
StampTime local_time() {
  time_t t = time(nullptr);
  tm local;
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Shared by all volumes of the process, as it is not part of any State.
StampClock g_stamp_clock = local_time;

// The root has no directory entry that could be read, so one is made up with nothing but the
// directory attribute set.
Entry root_entry() {
  Entry e;
  e.attributes = dos::kDirectory;
  return e;
}

}  // namespace

// A null clock brings back the local time, so g_stamp_clock can be called without a check.
void set_stamp_clock(StampClock clock) { g_stamp_clock = clock ? clock : local_time; }

// Packs the time as FAT keeps it, with seconds in steps of two. 2024-03-05 14:30:45 gives the date
// 44 << 9 | 3 << 5 | 5 = 0x5865 and the time 14 << 11 | 30 << 5 | 22 = 0x73D6, which reads back as
// 14:30:44.
void dos_stamp(uint16_t* date, uint16_t* time) {
  StampTime now = g_stamp_clock();
  // The year has seven bits counted from 1980, so 2107 is the last that fits. A clock outside the
  // range has its year clamped, while month, day and time stay as they are.
  int year = now.year < 1980 ? 1980 : now.year > 2107 ? 2107 : now.year;
  *date = static_cast<uint16_t>((year - 1980) << 9 | now.month << 5 | now.day);
  *time = static_cast<uint16_t>(now.hour << 11 | now.minute << 5 | now.second / 2);
}

// Tells whether a packed stamp names a real date and time. A date of 0 fails, since its month and
// day are both 0.
bool valid_stamp(uint16_t date, uint16_t time) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1980 + (date >> 9);
  int month = (date >> 5) & 15;
  int day = date & 31;
  // The month is tested first because it indexes kDays. February has 29 days in the table; the
  // leap year test below then takes the 29th away from ordinary years, 2100 among them.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  return (time >> 11) < 24 && ((time >> 5) & 63) < 60 && (time & 31) < 30;
}

// When there is no long name the short one is copied into long_name, so a caller can show that
// field in either case and ask has_long_name which it was. Directories report size 0 whatever
// their entry says.
Entry entry_of(const DirEntry& e) {
  Entry out;
  out.short_name = text_of(e.name());
  out.has_long_name = !e.long_name.empty();
  out.long_name = out.has_long_name ? e.long_name : out.short_name;
  out.lossy = e.lossy;
  out.attributes = e.attributes();
  out.date = e.date();
  out.time = e.time();
  out.size = e.is_dir() ? 0 : e.size();
  return out;
}

// --- the frame of a call -----------------------------------------------------

int Volume::State::not_ready(OpenError why, std::string message) {
  // The DOS error alone cannot say why the image is not ready, so the reason is kept here for
  // Volume::trouble(). A later begin() that succeeds does not clear it.
  trouble = why;
  trouble_message = std::move(message);
  return dos::kNotReady;
}

// Makes the image usable for one call: it checks that the volume is still whole, takes the lock
// back if it was given up, drops caches that may be stale and, for a write, checks the access.
// After a result of 0 the caller has to leave through end(); after anything else it returns at
// once, without end().
int Volume::State::begin(CallKind kind) {
  if (sectors->broken()) {
    return not_ready(OpenError::kUnfinished, image->path + ": a change to it cannot be put into it (another program "
                                                           "changed it, or a host error); its journal stays for the user");
  }
  if (lost) {
    return not_ready(OpenError::kNotAnImage, image->path + ": another program has changed it, and it no longer holds this disk");
  }
  std::string message;
  // Another program may have used the image while it was unlocked, so the journal is recovered
  // again under the new lock before anything is read. A journal that was rolled back is as good as
  // none; other outcomes stop the call.
  if (!image->locked) {
    if (relock_image(image.get(), &message) != HostOpen::kOk) return not_ready(OpenError::kLocked, message);
    Recovery r = recover_journal(image.get(), &message);
    if (r != Recovery::kNone && r != Recovery::kRolledBack) return not_ready(OpenError::kUnfinished, message);
  } else if (image_changed(image.get())) {
    // Another program wrote the image: what the journal holds must still
    // fit it, and nothing cached before the change is used again.
    if (image->journal->holds_changes() && !image->journal->image_agrees(&message)) {
      return not_ready(OpenError::kUnfinished, message);
    }
  }
  // The epoch belongs to the image, which several volumes can share, and each volume compares it
  // with its own copy. So each drops its own caches at its own next call, even if another volume
  // was the one that took the lock back.
  if (lock_epoch != image->lock_epoch) {  // another program may have had the image meanwhile
    lock_epoch = image->lock_epoch;
    forget();
    // forget() has just set `lost` because the disk is no longer there. Running begin() again ends
    // at the checks at its top, which store the message and return not ready.
    if (lost) return begin(kind);
    check_held_clusters(*this);
  }
  // Reads skip this, so a write-protected image can still be read. The access is refreshed first
  // because writable() is asked right after it.
  if (kind == CallKind::kWrite) {
    if (refresh_write_access(image.get(), &message) != HostOpen::kOk) return not_ready(OpenError::kLocked, message);
    if (!writable()) return dos::kWriteProtected;
  }
  return 0;
}

// Closes what begin() opened and decides the fate of the call's changes: committed when rc is 0,
// dropped otherwise. The result can differ from rc, since a call that did its work may still fail
// in the commit.
int Volume::State::end(int rc) {
  // Nothing was changed, so there is nothing to commit or roll back, even if the call failed; the
  // FAT table and the indexes keep what they hold.
  if (!sectors->changed()) {
    io->end_call(rc == 0, false);
    table->end_call();
    note_own_writes(image.get());
    return rc;
  }
  ++changes;
  // The free count is recorded before the commit so that it lands in the same transaction as the
  // changes it describes. If recording it fails, rc is no longer 0 and the whole call is aborted
  // instead of committed.
  if (rc == 0) rc = table->record_free_count();
  if (rc == 0) rc = sectors->commit();
  else sectors->abort();
  io->end_call(rc == 0, rc == 0);
  if (rc == 0) {
    table->end_call();
  } else {
    // The sector cache has gone back to the state before the call, so what was derived from it
    // must go too. Keeping the table here would leave it describing clusters as the undone call
    // had them.
    table->forget();
    indexes.clear();  // they may hold what was rolled back
    ++generation;
  }
  note_own_writes(image.get());
  return rc;
}

// Drops what was learned from the image before another program may have changed it. begin() calls
// this before the new call has changed anything, which matters because the sector cache drops only
// its clean slots. Once `lost` is set, begin() returns before it gets here again.
void Volume::State::forget() {
  sectors->forget();
  table->forget();
  indexes.clear();
  ++generation;
  ++changes;
  lost = !reload_map(*this);
}

// Null for a number out of range as well as for a slot not in use, so callers need just one check
// before they touch the handle.
OpenFile* Volume::State::file(int handle) {
  if (handle < 0 || handle >= kMaxOpenFiles || !files[handle].used) return nullptr;
  return &files[handle];
}

// --- opening -----------------------------------------------------------------

OpenError describe_image(const char* path, ImageInfo* info, std::string* message) {
  // Works on a HostFile of its own and recovers no journal, so it describes the file as it stands.
  // Volume::open() recovers first and may therefore see other contents.
  HostFile file;
  uint64_t size = 0;
  // Both steps leave their error in the same err, so the message names whichever failed; the size
  // is not asked for if the open failed.
  if (int err = file.open_existing(path, false); err != 0 || (err = file.size(&size)) != 0) {
    *message = std::string(path) + ": cannot be opened: " + std::strerror(err);
    return OpenError::kCannotOpen;
  }
  std::vector<DiskImage> disks;
  if (!recognise_image(reader_of(file), size, 0, &disks)) {
    *message = not_an_image(path, file, size);
    return OpenError::kNotAnImage;
  }
  *info = ImageInfo();
  info->container = container_name(disks[0].container);
  for (size_t i = 0; i < disks.size(); ++i) info->disks.push_back(disk_info(disks[i], static_cast<int>(i) + 1));
  // The fields outside the list repeat the first disk, which spares callers that expect a single
  // disk from looking into it.
  info->table = info->disks[0].table;
  info->sector_bytes = info->disks[0].sector_bytes;
  info->partitions = info->disks[0].partitions;
  return OpenError::kNone;
}

Volume::Volume(std::unique_ptr<State> state) : s_(std::move(state)) {}
Volume::~Volume() = default;

OpenError Volume::open(const char* path, int disk, int partition, std::unique_ptr<Volume>* out, std::string* message) {
  auto s = std::make_unique<State>();
  switch (open_image_host(path, &s->image, message)) {
    case HostOpen::kOk: break;
    case HostOpen::kCannotOpen: return OpenError::kCannotOpen;
    case HostOpen::kLocked: return OpenError::kLocked;
  }
  // Recovery has to come before recognise_image() and the boot sector, as it may change the bytes
  // they read.
  if (!s->image->recovered) {  // once for the image, not for each of its volumes
    Recovery recovery = recover_journal(s->image.get(), message);
    if (recovery != Recovery::kNone && recovery != Recovery::kRolledBack) return OpenError::kUnfinished;
    s->image->recovered = true;
  }
  std::vector<DiskImage> disks;
  // The number is stored with 0 already turned into 1, because reload_map() uses it to find the
  // same disk again. choose_disk() still gets the number as asked.
  s->disk = disk == 0 ? 1 : disk;
  if (!recognise_image(reader_of(s->image->file), s->image->size, s->disk, &disks)) {
    *message = not_an_image(path, s->image->file, s->image->size);
    return OpenError::kNotAnImage;
  }
  DiskImage chosen;
  if (OpenError e = choose_disk(&disks, disk, path, &chosen, message); e != OpenError::kNone) return e;
  Partition p;
  if (OpenError e = choose(chosen, partition, path, &p, message); e != OpenError::kNone) return e;
  if (OpenError e = read_layout(*s->image, chosen, p, &s->layout, message); e != OpenError::kNone) return e;
  s->map = chosen.map;
  // Order matters from here: DiskIo gets a pointer to the map, VolumeSectors keeps references to
  // DiskIo and the journal, and FatTable gets a pointer to the sectors. Each has to exist before
  // the next is made.
  s->io = std::make_unique<DiskIo>(s->image.get(), s->map.get());
  s->offset = p.offset;
  s->lock_epoch = s->image->lock_epoch;
  s->sectors = std::make_unique<VolumeSectors>(s->image.get(), s->io.get(), p.offset, s->layout.sector_bytes,
                                               s->layout.sectors);
  // Has to happen before the first write: until then the cache knows no copies and would write a
  // FAT change to one place only. With the first copy at sector 1, 9 sectors per copy and 2
  // copies, a change to sector 3 also goes to sector 12.
  s->sectors->set_fat_copies(s->layout.fat_copies_first, s->layout.fat_sectors, s->layout.fat_count);
  s->table = std::make_unique<FatTable>(s->sectors.get(), s->layout);
  out->reset(new Volume(std::move(s)));
  return OpenError::kNone;
}

bool Volume::write_protected() const { return !s_->writable(); }

OpenError Volume::trouble(std::string* message) const {
  *message = s_->trouble_message;
  return s_->trouble;
}

const char* Volume::file_system_name() const {
  static constexpr const char* kNames[] = {"FAT12", "FAT16", "FAT32"};
  // The FAT type is used as an index, so its enumerators have to keep the order of this table.
  return kNames[static_cast<int>(s_->layout.type)];
}

uint32_t Volume::sector_bytes() const { return s_->layout.sector_bytes; }

// s_->offset counts from the start of the disk, as DiskIo expects; the map's base is added for the
// caller.
uint64_t Volume::offset() const { return s_->map->base + s_->offset; }

// --- calls that read -----------------------------------------------------------

int Volume::stat(std::string_view path, Entry* entry) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  PathPlace p;
  int rc = resolve_path(s_->fat(), path, &p);
  // resolve_path() can return 0 for a path whose last part is missing and says so in `exists`, so
  // that case is turned into an error here.
  if (rc == 0 && !p.exists) rc = dos::kFileNotFound;
  if (rc == 0) *entry = p.is_root() ? root_entry() : entry_of(p.entry);
  return s_->end(rc);
}

int Volume::get_attributes(std::string_view path, int* attributes) {
  Entry e;
  // stat() has its own begin() and end(), so no frame is opened around it here.
  int rc = stat(path, &e);
  if (rc == 0) *attributes = e.attributes;
  return rc;
}

int Volume::open_dir(std::string_view path, DirCursor* cursor) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  PathPlace p;
  int rc = resolve_path(s_->fat(), path, &p);
  // A path that leads to a file is refused with the same error as one that leads nowhere. The root
  // passes without an entry, and its directory number stays 0.
  if (rc == 0 && (!p.exists || (!p.is_root() && !p.entry.is_dir()))) rc = dos::kPathNotFound;
  uint32_t dir = 0;
  if (rc == 0 && !p.is_root()) rc = dir_cluster_of(s_->fat(), p.entry, &dir);
  if (rc == 0) *cursor = DirCursor{dir, 0};
  return s_->end(rc);
}

int Volume::next_entry(DirCursor* cursor, Entry* entry) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  // The cursor lives between calls, and its directory may have gone meanwhile. A cluster number
  // that is no longer valid ends the listing instead of being read; 0 means the root and is not
  // checked.
  if (cursor->dir != 0 && !s_->table->valid_cluster(cursor->dir)) return s_->end(dos::kNoMoreFiles);
  DirReader reader(s_->fat(), cursor->dir, cursor->next);
  DirEntry e;
  bool end;
  int rc = reader.next_entry(&e, &end);
  if (rc == 0 && end) rc = dos::kNoMoreFiles;
  if (rc == 0) {
    // The next call starts just behind this entry. At the end or on an error the cursor stays put,
    // so asking again starts from the same place.
    cursor->next = e.place.index + 1;
    *entry = entry_of(e);
  }
  return s_->end(rc);
}

int Volume::free_space(uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector, uint32_t* available,
                       uint32_t* total) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  *sectors_per_cluster = s_->layout.cluster_sectors;
  *bytes_per_sector = s_->layout.sector_bytes;
  *total = s_->layout.clusters;
  return s_->end(s_->table->available(available));
}

int Volume::entry_id(std::string_view path, uint64_t* id) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  PathPlace p;
  int rc = resolve_path(s_->fat(), path, &p);
  if (rc == 0 && !p.exists) rc = dos::kFileNotFound;
  // Made from where the entry lies: sector 19, byte 64 gives 19 << 12 | 64 = 77888. The byte
  // position has to stay below 4096 for two entries not to share an id. The root has no entry and
  // takes 0.
  if (rc == 0) *id = p.is_root() ? 0 : static_cast<uint64_t>(p.entry.place.sector) << 12 | p.entry.place.at;
  return s_->end(rc);
}

int Volume::volume_label(std::string* label) {
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  return s_->end(volume_label_in(*s_, label));
}

// --- calls that write ----------------------------------------------------------

int Volume::make_dir(std::string_view path) {
  // The calls from here on share one form: begin() refuses a protected image before anything
  // changes, the inner function makes its changes in the cache, and end() commits them or rolls
  // them back together.
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(make_dir_in(*s_, path));
}

int Volume::remove_dir(std::string_view path) {
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(remove_dir_in(*s_, path));
}

int Volume::remove(std::string_view path) {
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(remove_in(*s_, path));
}

int Volume::rename(std::string_view from, std::string_view to) {
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(rename_in(*s_, from, to));
}

int Volume::set_attributes(std::string_view path, int attributes) {
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(set_attributes_in(*s_, path, attributes));
}

int Volume::set_volume_label(std::string_view label) {
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  return s_->end(set_volume_label_in(*s_, label));
}

// --- files -----------------------------------------------------------------

int Volume::create(std::string_view path, int attributes, bool must_be_new, int* file) {
  *file = -1;
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  // The handle can be filled in before end() commits, so whether the file really exists is known
  // only from the result of end().
  int rc = s_->end(create_in(*s_, path, attributes, must_be_new, file));
  if (rc != 0 && *file >= 0) s_->files[*file] = OpenFile();  // its entry was never made
  return rc;
}

int Volume::open_file(std::string_view path, int mode, int* file) {
  // Framed as a read even for a mode that writes, so begin() does not refuse a protected image
  // here; the mode is left to open_in().
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  return s_->end(open_in(*s_, path, mode, file));
}

int Volume::read(int file, void* buffer, uint32_t n, uint32_t* done) {
  *done = 0;
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  OpenFile* f = s_->file(file);
  if (!f) return s_->end(dos::kInvalidHandle);
  if (f->mode == kModeWrite) return s_->end(dos::kAccessDenied);
  return s_->end(read_in(*s_, *f, static_cast<uint8_t*>(buffer), n, done));
}

int Volume::write(int file, const void* buffer, uint32_t n, uint32_t* done) {
  *done = 0;
  // The handle and its mode are checked before the frame, so these errors come back even while the
  // image is not ready. read() checks them inside the frame and has to leave through end().
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  if (f->mode == kModeRead) return dos::kAccessDenied;
  if (int rc = s_->begin(CallKind::kWrite)) return rc;
  // The commit happens inside end(), after write_in() has already moved the handle on, so a copy
  // is needed to go back to.
  OpenFile before = *f;
  int rc = s_->end(write_in(*s_, *f, static_cast<const uint8_t*>(buffer), n, done));
  // With `replacing` set, the handle and *done keep what write_in() left in them, even after a
  // failure.
  if (rc != 0 && !f->replacing) {  // the call was rolled back: so is what the handle knows
    *f = before;
    *done = 0;
  }
  return rc;
}

int Volume::seek(int file, int64_t offset, int from, uint32_t* position) {
  // Works on the handle alone, without begin() and end(), so it touches neither the image nor its
  // lock.
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  int64_t base = from == kSeekStart ? 0 : from == kSeekCurrent ? f->position : from == kSeekEnd ? f->size : -1;
  if (base < 0) return dos::kInvalidFunction;
  int64_t at = base + offset;
  // The position has to fit in 32 bits but may lie beyond the end of the file; seeking there does
  // not itself make the file longer.
  if (at < 0 || at > 0xFFFFFFFFll) return dos::kInvalidFunction;
  f->position = static_cast<uint32_t>(at);
  *position = f->position;
  return 0;
}

int Volume::get_file_time(int file, uint16_t* date, uint16_t* time) {
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  *date = f->date;
  *time = f->time;
  return 0;
}

int Volume::set_file_time(int file, uint16_t date, uint16_t time) {
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  if (!valid_stamp(date, time)) return dos::kInvalidFunction;
  // Only the handle takes the new stamp in this call, and `time_set` marks it as given by the
  // caller; no sector is changed here.
  f->date = date;
  f->time = time;
  f->time_set = true;
  return 0;
}

int Volume::close(int file) {
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  int rc = s_->begin(CallKind::kRead);  // the close writes only what the file has to record
  if (rc == 0) rc = s_->end(close_in(*s_, *f));
  // The handle is given up even when begin() or close_in() failed, so a caller must not close it
  // again after an error.
  abandon(file);
  return rc;
}

int Volume::abandon(int file) {
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  // The clusters the handle holds are released one by one before it is reset, because the reset
  // also empties the chain that lists them.
  for (uint32_t c : f->chain) s_->table->release(c);
  *f = OpenFile();
  return 0;
}

int Volume::commit(int file) {
  OpenFile* f = s_->file(file);
  if (!f) return dos::kInvalidHandle;
  if (int rc = s_->begin(CallKind::kRead)) return rc;
  // Unlike close(), this leaves the handle open whatever the result.
  return s_->end(commit_in(*s_, *f));
}

}  // namespace platform::image
