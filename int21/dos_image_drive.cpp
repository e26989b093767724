// Image drives: opening and sharing the volume, paths, directories, names
// and the host behind them. Their files, searches and disks are in
// dos_image_files.cpp.
#include "int21/dos_image_drive.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "cp932/cp932.h"
#include "int21/clock.h"
#include "int21/dos_errors.h"
#include "int21/dos_resolve.h"

namespace platform::dos {

namespace {

using MountKey = std::tuple<unsigned long long, unsigned long long, uint64_t>;  // device, inode, offset

// Keyed by device and inode rather than path text, so two spellings of one image path meet in one
// entry. The pointers are weak: the table never keeps a volume open, and the mount goes when the
// last drive holding it lets go.
std::map<MountKey, std::weak_ptr<ImageMount>>& mounts() {
  static std::map<MountKey, std::weak_ptr<ImageMount>> all;
  return all;
}

// Counts from 1 and never repeats within a run. The number goes into the FileId of files on the
// mount, so equal entry ids on two volumes still differ.
uint64_t next_serial() {
  static uint64_t serial = 0;
  return ++serial;
}

// Joins the first count names: {"A", "B", "C"} with count 2 gives "A\B". A count of 0 or an empty
// list gives the empty string, which stands for the root; a count past the end is cut to the list.
std::string joined(const std::vector<std::string>& names, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < names.size(); ++i) {
    if (i) out += '\\';
    out += names[i];
  }
  return out;
}

// A volume's failure in the words of a drive that is not ready.
NotReady not_ready_of(image::OpenError e) {
  switch (e) {
    case image::OpenError::kNone: return NotReady::kReady;
    case image::OpenError::kCannotOpen: return NotReady::kCannotOpen;
    case image::OpenError::kLocked: return NotReady::kLocked;
    case image::OpenError::kUnfinished: return NotReady::kJournal;
    case image::OpenError::kNotAnImage: return NotReady::kNotAnImage;
    case image::OpenError::kNoDisk: return NotReady::kNoDisk;
    case image::OpenError::kNoPartition: return NotReady::kNoPartition;
    case image::OpenError::kNotFat: return NotReady::kNotFat;
    case image::OpenError::kDamaged: return NotReady::kDamaged;
  }
  return NotReady::kDamaged;
}

// The DOS clock, for the time stamps of the entries that calls on images
// create and change.
image::StampTime dos_clock_time() {
  DosDateTime now = dos_now();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

}  // namespace

// A failed open is not fatal here: mount_ stays null, message_ and reason_ say why, and ready()
// tries again at the next call that needs the volume.
ImageDrive::ImageDrive(int letter, std::string image, int disk, int partition)
    : letter_(letter), image_(std::move(image)), disk_(disk), partition_(partition) {
  image::set_stamp_clock(dos_clock_time);
  open_volume();
}

// For a mapping that was refused: refused_ makes ready() fail before it would try open_volume, so
// the given message and reason stay as they are.
ImageDrive::ImageDrive(int letter, std::string mapping, std::string message)
    : letter_(letter), image_(std::move(mapping)), refused_(true), message_(std::move(message)),
      reason_(NotReady::kBadMapping) {}

ImageDrive::~ImageDrive() = default;

// Opens the volume, or shares the one that another letter has of the same
// partition (two caches of one volume would not see each other's changes).
bool ImageDrive::open_volume() {
  // The volume is opened before the table is searched because its offset is part of the key. When
  // another letter already has the mount, this second volume is dropped on return.
  std::unique_ptr<image::Volume> volume;
  std::string message;
  if (image::OpenError e = image::Volume::open(image_.c_str(), disk_, partition_, &volume, &message);
      e != image::OpenError::kNone) {
    message_ = message;
    reason_ = not_ready_of(e);
    return false;
  }
  struct stat st {};
  ::stat(image_.c_str(), &st);
  MountKey key{st.st_dev, st.st_ino, volume->offset()};
  auto& all = mounts();
  std::erase_if(all, [](const auto& entry) { return entry.second.expired(); });
  // The lookup inserts an empty weak pointer for a new key; its lock() is null, so the else branch
  // makes the mount and fills that entry.
  if (auto shared = all[key].lock()) {
    mount_ = shared;
  } else {
    // A volume let go and opened again gets a new serial, so file ids taken before do not match
    // those taken after.
    mount_ = std::make_shared<ImageMount>(ImageMount{std::move(volume), next_serial()});
    all[key] = mount_;
  }
  message_.clear();
  reason_ = NotReady::kReady;
  return true;
}

int ImageDrive::not_ready(Access access) {
  note_not_ready(letter_);
  return fail_critical(kCriticalNotReady, letter_, access);
}

// The volume pointer is borrowed from mount_, so it must not outlive this drive's hold on the
// mount.
int ImageDrive::ready(Access access, image::Volume** volume) {
  if (refused_ || (!mount_ && !open_volume())) return not_ready(access);
  *volume = mount_->volume.get();
  return 0;
}

// Turns a volume's return code into the drive's DOS error: media faults become critical errors,
// other codes plain ones. Call it only after ready() has succeeded, since kNotReady asks mount_
// for the cause.
int ImageDrive::result(int rc, Access access) {
  switch (rc) {
    case 0:
      if (reason_ != NotReady::kReady) {  // ready again (an image that another program let go)
        message_.clear();
        reason_ = NotReady::kReady;
      }
      return 0;
    case kWriteProtected: return fail_critical(kCriticalWriteProtect, letter_, access);
    case kNotReady:
      reason_ = not_ready_of(mount_->volume->trouble(&message_));
      return not_ready(access);
    case kReadFault: return fail_critical(kCriticalReadFault, letter_, access);
    case kWriteFault: return fail_critical(kCriticalWriteFault, letter_, access);
    default: return fail(rc);
  }
}

// With the current directory {"GAME"}, "SAVE\A.DAT" gives "GAME\SAVE\A.DAT". The parts are joined
// as parsed; unlike directory_names, nothing here resolves "." or "..", or looks at the volume.
int ImageDrive::inside(const char* path, std::string* out) {
  ParsedPath p;
  if (int rc = parse_dos_path(path, &p)) return rc;
  std::vector<std::string> names = p.absolute ? std::vector<std::string>() : drive_at(letter_).cwd;
  names.insert(names.end(), p.parts.begin(), p.parts.end());
  *out = joined(names, names.size());
  return 0;
}

// Readiness is tested before the path is parsed, so a drive that is not ready reports that even
// for a malformed path.
int ImageDrive::on_path(const char* path, Access access,
                        const std::function<int(image::Volume&, const std::string&)>& call) {
  image::Volume* v = nullptr;
  std::string p;
  if (int rc = ready(access, &v)) return rc;
  if (int rc = inside(path, &p)) return rc;
  return result(call(*v, p), access);
}

// Walks the path one part at a time and replaces each name with the entry's short name. Lists
// built this way can be compared name by name, whichever form the program typed. On failure the
// list is left partly built.
int ImageDrive::directory_names(image::Volume& v, const char* path, std::vector<std::string>* names) {
  ParsedPath p;
  if (int rc = parse_dos_path(path, &p)) return rc;
  *names = p.absolute ? std::vector<std::string>() : drive_at(letter_).cwd;
  for (const std::string& part : p.parts) {
    if (part == ".") continue;
    if (part == "..") {
      // ".." above the root is an error; it does not stay at the root.
      if (names->empty()) return fail(kPathNotFound);
      names->pop_back();
      continue;
    }
    names->push_back(part);
    image::Entry e;
    int rc = v.stat(joined(*names, names->size()), &e);
    if (rc == kFileNotFound || (rc == 0 && !(e.attributes & kDirectory))) return fail(kPathNotFound);
    if (rc) return result(rc, Access::Read);
    names->back() = e.short_name;
  }
  return 0;
}

// True when names is a leading part of a current directory on the same mount, under whichever
// letter: {"A"} is held by {"A", "B"} but not by {"AB"}. An empty list matches every directory on
// the mount. Both sides must be short names from directory_names.
bool ImageDrive::holds_current_dir(const std::vector<std::string>& names) const {
  for (int d = 0; d < kDriveCount; ++d) {
    const Drive& drive = drive_at(d);
    if (!drive.image || drive.image->mount_ != mount_ || drive.cwd.size() < names.size()) continue;
    if (std::equal(names.begin(), names.end(), drive.cwd.begin())) return true;
  }
  return false;
}

// Looks up every leading part of the path in turn, since each entry yields only its own long name.
int ImageDrive::long_form(image::Volume& v, const std::vector<std::string>& names, std::string* out) {
  out->clear();
  for (size_t i = 0; i < names.size(); ++i) {
    image::Entry e;
    if (int rc = v.stat(joined(names, i + 1), &e)) return result(rc, Access::Read);
    if (i) *out += '\\';
    *out += e.long_name;
  }
  return 0;
}

int ImageDrive::fits_current_dir(image::Volume& v, const std::vector<std::string>& names) {
  std::string long_text;
  if (int rc = long_form(v, names, &long_text)) return rc;
  if (joined(names, names.size()).size() > kMaxShortDir || long_text.size() > kMaxLongDir) return fail(kPathNotFound);
  return 0;
}

// --- directories and names -----------------------------------------------------

int ImageDrive::make_dir(const char* path) {
  return on_path(path, Access::Write, [&](image::Volume& v, const std::string& p) { return v.make_dir(p); });
}

int ImageDrive::remove_dir(const char* path) {
  image::Volume* v = nullptr;
  std::vector<std::string> names;
  if (int rc = ready(Access::Write, &v)) return rc;
  if (int rc = directory_names(*v, path, &names)) return rc;
  // The root is tested first: its empty list would match any current directory below and give the
  // wrong error.
  if (names.empty()) return fail(kAccessDenied);
  if (holds_current_dir(names)) return fail(kRemoveCurrentDir);
  return result(v->remove_dir(joined(names, names.size())), Access::Write);
}

int ImageDrive::change_dir(const char* path) {
  image::Volume* v = nullptr;
  std::vector<std::string> names;
  if (int rc = ready(Access::Read, &v)) return rc;
  if (int rc = directory_names(*v, path, &names)) return rc;
  // Checked before the assignment, so a refused change leaves the old directory in place.
  if (int rc = fits_current_dir(*v, names)) return rc;
  drive_at(letter_).cwd = names;
  return 0;
}

int ImageDrive::current_dir(int drive, NameForm form, std::string* out) {
  const std::vector<std::string>& cwd = drive_at(drive).cwd;
  // The stored names are already short, so this form, and the root in either form, needs no volume
  // and works on a drive that is not ready.
  if (form == NameForm::Short || cwd.empty()) {
    *out = joined(cwd, cwd.size());
    return 0;
  }
  image::Volume* v = nullptr;
  if (int rc = ready(Access::Read, &v)) return rc;
  return long_form(*v, cwd, out);
}

int ImageDrive::remove(const char* path) {
  return on_path(path, Access::Write, [&](image::Volume& v, const std::string& p) { return v.remove(p); });
}

int ImageDrive::rename(const char* from, const char* to) {
  image::Volume* v = nullptr;
  std::string f;
  std::string t;
  if (int rc = ready(Access::Write, &v)) return rc;
  if (int rc = inside(from, &f)) return rc;
  if (int rc = inside(to, &t)) return rc;
  image::Entry e;
  // A failed lookup is passed over here; the volume's own rename then reports the error.
  if (v->stat(f, &e) == 0 && (e.attributes & kDirectory)) {
    std::vector<std::string> names;
    if (directory_names(*v, from, &names) == 0 && (names.empty() || holds_current_dir(names))) {
      return fail(kAccessDenied);
    }
  }
  return result(v->rename(f, t), Access::Write);
}

int ImageDrive::get_attributes(const char* path, int* attributes) {
  return on_path(path, Access::Read,
                 [&](image::Volume& v, const std::string& p) { return v.get_attributes(p, attributes); });
}

int ImageDrive::set_attributes(const char* path, int attributes) {
  return on_path(path, Access::Write,
                 [&](image::Volume& v, const std::string& p) { return v.set_attributes(p, attributes); });
}

int ImageDrive::file_id(const char* path, FileId* id) {
  uint64_t entry;
  auto read_id = [&](image::Volume& v, const std::string& p) { return v.entry_id(p, &entry); };
  if (int rc = on_path(path, Access::Read, read_id)) return rc;
  *id = FileId{true, mount_->serial, entry};
  return 0;
}

// --- the host behind the drive ---------------------------------------------------

int ImageDrive::host_path(const char*, std::string*) { return fail(kInvalidFunction); }

int ImageDrive::message_path(const char* path, std::string* out) {
  std::string p;
  // A path that does not parse is shown as given, so a message can still name it. Nothing here
  // needs the volume to be open.
  if (inside(path, &p) != 0) p = path;
  std::string text = std::string(1, static_cast<char>('A' + letter_)) + ":\\" + p;
  cp932_to_utf8(text.data(), text.size(), *out);
  *out += " in " + image_ + (disk_ ? "@" + std::to_string(disk_) : std::string()) +
          (partition_ ? "#" + std::to_string(partition_) : std::string());
  return 0;
}

int ImageDrive::program_dir(int drive, std::string* out) {
  const std::string& image = drive_at(drive).root;
  // "/img/disk.img" gives "/img"; "/disk.img", or a name without a slash, gives "/".
  size_t slash = image.rfind('/');
  *out = slash == 0 || slash == std::string::npos ? "/" : image.substr(0, slash);
  return 0;
}

}  // namespace platform::dos
