// Directories: create (39h), remove (3Ah), change (3Bh), the current
// directory in short names (47h) and long names (7147h), and the host path
// of a DOS path (for the command processor and for messages).
//
// A directory becomes a current directory only when its DOS path fits both
// current-directory buffers; the current directory of any drive cannot be
// removed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/dos_drives.h"
#include "platform/dos_errors.h"
#include "platform/dos_listing_cache.h"
#include "platform/dos_resolve.h"
#include "platform/dos_stat.h"

namespace platform::dos {

namespace {

// Copies text with its NUL into a buffer of `size` bytes; false when it does not fit.
bool copy_out(const std::string& text, char* out, size_t size) {
  if (text.size() + 1 > size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

int resolve_directory(const char* path, Access access, Resolved* r) {
  if (int rc = resolve_path(path, LastPart::Name, access, r)) return rc;
  HostInfo info;
  if (!r->exists || resolved_info(*r, &info) != 0 || !info.is_dir) return fail(kPathNotFound);
  return 0;
}

// The drive of a 47h/7147h drive number (0 = current, 1 = A:), or -1.
int drive_of_number(int number) {
  int d = number == 0 ? current_drive() : number - 1;
  return d >= 0 && d < kDriveCount && drive_at(d).mapped ? d : -1;
}

int current_dir_text(int number, NameForm form, size_t limit, char* out) {
  out[0] = 0;
  int d = drive_of_number(number);
  if (d < 0) return fail(kInvalidDrive);
  const Drive& drive = drive_at(d);
  std::string text = dos_form(drive, drive.cwd, form);
  if (text.size() > limit) return fail(kPathNotFound);
  copy_out(text, out, limit + 1);
  return 0;
}

}  // namespace

int make_dir(const char* path) {
  Resolved r;
  if (int rc = resolve_path(path, LastPart::Name, Access::Write, &r)) return rc;
  if (r.exists) return fail(kAccessDenied);
  if (r.host_name.empty()) return fail(kPathNotFound);
  DirChange change = begin_change(r.host_dir);
  int rc = ::mkdir(r.host.c_str(), 0777);
  int err = errno;
  end_change(change, rc == 0 ? r.host_name : std::string(), std::string());
  return rc == 0 ? 0 : fail_host(err, r.drive, Access::Write);
}

int remove_dir(const char* path) {
  Resolved r;
  if (int rc = resolve_directory(path, Access::Write, &r)) return rc;
  if (r.is_root()) return fail(kAccessDenied);
  if (holds_current_dir(r.host)) return fail(kRemoveCurrentDir);
  HostInfo info;
  if (resolved_info(r, &info) != 0 || info.read_only) return fail(kAccessDenied);
  forget_listing(r.host);
  DirChange change = begin_change(r.host_dir);
  int rc = ::rmdir(r.host.c_str());
  int err = errno;
  end_change(change, std::string(), rc == 0 ? r.host_name : std::string());
  return rc == 0 ? 0 : fail_host(err, r.drive, Access::Write);
}

int change_dir(const char* path) {
  Resolved r;
  if (int rc = resolve_directory(path, Access::Read, &r)) return rc;
  Drive& drive = drive_at(r.drive);
  std::vector<std::string> cwd = r.dir;
  if (!r.is_root()) cwd.push_back(r.host_name);
  if (!fits_current_dir(drive, cwd)) return fail(kPathNotFound);
  drive.cwd = cwd;
  return 0;
}

int get_current_dir(int drive, char* out) { return current_dir_text(drive, NameForm::Short, kMaxShortDir, out); }

int lfn_get_current_dir(int drive, char* out) {
  return current_dir_text(drive, NameForm::Long, kMaxLongDir, out);
}

int host_path(const char* dos_path, char* out, size_t size) {
  Resolved r;
  if (int rc = resolve_path(dos_path, LastPart::Name, Access::Read, &r)) return rc;
  if (!r.exists) return fail(kFileNotFound);
  if (!copy_out(r.host, out, size)) return fail(kPathNotFound);
  return 0;
}

int host_path_for_message(const char* dos_path, char* out, size_t size) {
  Resolved r;
  if (resolve_path(dos_path, LastPart::Name, Access::Read, &r) == 0) {
    return copy_out(r.host, out, size) ? 0 : fail(kPathNotFound);
  }
  bool has_drive = dos_path[0] && dos_path[1] == ':';
  int drive = has_drive ? (dos_path[0] | 0x20) - 'a' : current_drive();
  if (drive < 0 || drive >= kDriveCount || !drive_at(drive).mapped) return fail(kInvalidDrive);
  const char* rest = dos_path + (has_drive ? 2 : 0);
  const Drive& d = drive_at(drive);
  bool absolute = rest[0] == '\\' || rest[0] == '/';
  std::string host = absolute ? d.root : host_dir_of(d, d.cwd, d.cwd.size());
  std::string tail;
  cp932_to_utf8(rest, std::strlen(rest), tail);
  for (char& c : tail) {
    if (c == '\\') c = '/';
  }
  if (!tail.empty()) host = join_host(host, absolute ? tail.substr(1) : tail);
  return copy_out(host, out, size) ? 0 : fail(kPathNotFound);
}

}  // namespace platform::dos
