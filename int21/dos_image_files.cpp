// Image drives: open files, searches and the disk (free space, volume
// information and the volume label), over the drive's volume.
//
// A search reads the whole directory when it starts, as the host drives'
// searches do, with each entry's metadata as the directory holds it: "."
// and ".." as they are on the disk, volume labels only for a search of
// the label (attributes 08h, in the root), shown as DOS shows them
// ("MY DISK" or "LONGLABE.L11": a dot after the eighth character).
#include <algorithm>
#include <cstring>

#include "cp932/dos_names.h"
#include "int21/dos_errors.h"
#include "int21/dos_image_drive.h"
#include "int21/dos_resolve.h"
#include "int21/dos_wildcard.h"

namespace platform::dos {

namespace {

// The plain free-space call cuts its cluster counts to this, the largest 16-bit value;
// ext_free_space() passes on the uncut ones.
constexpr uint32_t kMaxFatClusters = 65535;
constexpr int kVolumeFlags = 0x4000 | 0x0004;  // long names, kept in Unicode

// Only the low three bits decide, so the sharing bits above them drop out. Whatever is not plain
// read, read-write included, counts as a write when an error is raised.
Access access_of_mode(int mode) { return (mode & 7) == kRead ? Access::Read : Access::Write; }

// An entry as a candidate of a search, with the metadata it shows.
void add_candidate(const image::Entry& e, SearchSet* set) {
  // Zeroed first, so that a field not set below holds 0 and no leftover.
  HostInfo info{};
  info.attributes = e.attributes;
  info.size = e.size;
  info.date = e.date;
  info.time = e.time;
  info.is_dir = (e.attributes & kDirectory) != 0;
  info.is_regular = !info.is_dir;
  info.read_only = (e.attributes & kReadOnly) != 0;
  // Own means that there is no separate alias to show: the entry has no long name, or one spelled
  // just like its short name. The long-name search then leaves the record's short name empty.
  bool own = !e.has_long_name || e.long_name == e.short_name;
  // The host name stays empty, as an image entry has no host file. Both lists grow together, so
  // one index finds a candidate and its metadata.
  set->candidates.push_back(Candidate{"", e.long_name, e.short_name, own});
  set->infos.push_back(info);
}

// The label as the 8.3 search shows it.
std::string label_name(std::string label) {
  while (!label.empty() && label.back() == ' ') label.pop_back();
  // The padding must be gone before the length is tested: "GAMES" padded to eleven characters
  // would otherwise get a dot among its spaces. A label of exactly eight characters gets no dot.
  return label.size() > 8 ? label.substr(0, 8) + "." + label.substr(8) : label;
}

bool is_dot(const std::string& name) { return name == "." || name == ".."; }

// No separator leads the result: {"ZORVA", "SUB"} gives "ZORVA\SUB", and an empty list gives "",
// the root.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : "\\") + n;
  return out;
}

}  // namespace

// --- open files ------------------------------------------------------------------

int ImageDrive::create(const char* path, int attributes, bool must_be_new, int* file) {
  return on_path(path, Access::Write,
                 [&](image::Volume& v, const std::string& p) { return v.create(p, attributes, must_be_new, file); });
}

int ImageDrive::open(const char* path, int mode, int* file) {
  return on_path(path, access_of_mode(mode),
                 [&](image::Volume& v, const std::string& p) { return v.open_file(p, mode, file); });
}

// The calls on a file number use mount_ without calling ready(). They rely on the number coming
// from an earlier create() or open(), which made the volume ready first.
int ImageDrive::close(int file) { return result(mount_->volume->close(file), Access::Write); }

int ImageDrive::abandon(int file) { return result(mount_->volume->abandon(file), Access::Write); }

int ImageDrive::commit(int file) { return result(mount_->volume->commit(file), Access::Write); }

int ImageDrive::read(int file, void* buffer, int n, int* done) {
  // Refused before the cast, which would turn -1 into a count of 4294967295.
  if (n < 0) return fail(kInvalidFunction);
  uint32_t got = 0;
  // The count starts at 0 and reaches *done on failure too, before the error is raised.
  int rc = mount_->volume->read(file, buffer, static_cast<uint32_t>(n), &got);
  *done = static_cast<int>(got);
  return result(rc, Access::Read);
}

int ImageDrive::write(int file, const void* buffer, int n, int* done) {
  if (n < 0) return fail(kInvalidFunction);
  uint32_t put = 0;
  int rc = mount_->volume->write(file, buffer, static_cast<uint32_t>(n), &put);
  *done = static_cast<int>(put);
  return result(rc, Access::Write);
}

int ImageDrive::seek(int file, long offset, int from, long* position) {
  uint32_t at = 0;
  // On failure *position keeps the caller's value.
  if (int rc = result(mount_->volume->seek(file, offset, from, &at), Access::Read)) return rc;
  *position = static_cast<long>(at);
  return 0;
}

int ImageDrive::get_file_time(int file, uint16_t* date, uint16_t* time) {
  return result(mount_->volume->get_file_time(file, date, time), Access::Read);
}

int ImageDrive::set_file_time(int file, uint16_t date, uint16_t time) {
  return result(mount_->volume->set_file_time(file, date, time), Access::Write);
}

// --- searches --------------------------------------------------------------------

int ImageDrive::search(const char* pattern, NameRule rule, bool label, SearchSet* set) {
  image::Volume* v = nullptr;
  // The drive is made ready before the pattern is parsed, so a drive that is not ready reports
  // that even for a malformed pattern.
  if (int rc = ready(Access::Read, &v)) return rc;
  ParsedPath p;
  if (int rc = parse_dos_path(pattern, &p)) return rc;
  std::vector<std::string> dir = p.absolute ? std::vector<std::string>() : drive_at(letter_).cwd;
  // The last part is the pattern, unless a separator follows it. With the current directory ZORVA,
  // "A:SUB\*.TXT" searches ZORVA\SUB for "*.TXT"; "A:\SUB\" gives the directory SUB and an empty
  // pattern.
  bool has_last = !p.trailing_separator && !p.parts.empty();
  dir.insert(dir.end(), p.parts.begin(), p.parts.end() - (has_last ? 1 : 0));
  set->drive = letter_;
  set->pattern = has_last ? p.parts.back() : std::string();
  set->wildcards = has_wildcards(set->pattern);
  set->candidates.clear();
  set->infos.clear();
  const std::string& last = set->pattern;
  image::DirCursor cursor;
  // Opened even for a label or a single name, which do not use the cursor: a directory that cannot
  // be opened is an error, while a name not found in it only leaves the set empty.
  if (int rc = v->open_dir(joined(dir), &cursor)) return result(rc, Access::Read);
  if (label) return label_entry(*v, dir.empty() && !last.empty(), set);
  if (last.empty()) return 0;
  if (!set->wildcards && !is_dot(last)) {  // one name, looked up as every call looks names up
    image::Entry e;
    int rc = v->stat(joined(dir) + "\\" + last, &e);
    if (rc == 0) add_candidate(e, set);
    // A missing name is success with no candidates; the long-name search turns an empty set into
    // "no more files" itself.
    return rc == kFileNotFound ? 0 : result(rc, Access::Read);
  }
  FcbName fcb = fcb_form(last);
  auto keep = [&](const image::Entry& e) {
    // Dot entries skip the pattern match: "*.TXT" keeps "..", while the pattern "." keeps the
    // entry "." and nothing else.
    if (is_dot(last) || is_dot(e.short_name)) return !is_dot(last) || e.short_name == last;
    if (rule == NameRule::Short) return fcb_match(fcb, e.short_name);
    return long_name_match(last, e.long_name) || long_name_match(last, e.short_name);
  };
  image::Entry e;
  int rc;
  while ((rc = v->next_entry(&cursor, &e)) == 0) {
    if (keep(e)) add_candidate(e, set);
  }
  // Running out of entries is the normal end. After another error the set may hold the entries
  // read so far, but the call fails.
  return rc == kNoMoreFiles ? 0 : result(rc, Access::Read);
}

int ImageDrive::label_entry(image::Volume& v, bool in_root, SearchSet* set) {
  std::string name;
  // Read before the root test, so a fault in reading the label is reported for a subdirectory too.
  if (int rc = v.volume_label(&name)) return result(rc, Access::Read);
  if (!in_root || name.empty()) return 0;
  name = label_name(name);
  // The same text serves as long and short name, so add_candidate() marks it as its own short
  // name.
  add_candidate(image::Entry{name, name, false, false, kVolumeLabel, 0, 0, 0}, set);
  return 0;
}

// --- disks -----------------------------------------------------------------------

int ImageDrive::free_space(int, FreeSpace* space) {
  image::Volume* v = nullptr;
  if (int rc = ready(Access::Read, &v)) return rc;
  uint32_t spc, bps, available, total;
  // A volume of 70000 clusters is reported as 65535, so sizes worked out from these counts can
  // come out too small.
  if (int rc = v->free_space(&spc, &bps, &available, &total)) return result(rc, Access::Read);
  *space = FreeSpace{static_cast<int>(spc), static_cast<int>(bps), std::min(available, kMaxFatClusters),
                     std::min(total, kMaxFatClusters)};
  return 0;
}

int ImageDrive::ext_free_space(int, DiskCounts* counts) {
  image::Volume* v = nullptr;
  if (int rc = ready(Access::Read, &v)) return rc;
  uint32_t spc, bps, available, total;
  // The sector totals below are widened to 64 bits before they are multiplied: 200000000 clusters
  // of 64 sectors make 12800000000, more than 32 bits hold.
  if (int rc = v->free_space(&spc, &bps, &available, &total)) return result(rc, Access::Read);
  *counts = DiskCounts{spc, bps, available, total, uint64_t{available} * spc, uint64_t{total} * spc, available, total};
  return 0;
}

int ImageDrive::volume_info(int, VolumeFacts* facts) {
  image::Volume* v = nullptr;
  if (int rc = ready(Access::Read, &v)) return rc;
  // Only "FAT32" keeps its name; whatever else the volume calls itself is reported as "FAT".
  bool fat32 = std::strcmp(v->file_system_name(), "FAT32") == 0;
  *facts = VolumeFacts{fat32 ? "FAT32" : "FAT", kVolumeFlags, 255, 260};
  return 0;
}

}  // namespace platform::dos
