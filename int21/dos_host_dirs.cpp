// Directories of host drives: create (39h), remove (3Ah), change (3Bh), the
// current directory in short and long names (47h, 7147h), and the host path
// of a DOS path (for the command processor and for messages).
//
// A directory becomes a current directory only when its DOS path fits both
// current-directory buffers; the current directory of any drive cannot be
// removed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp932/cp932.h"
#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_errors.h"
#include "int21/dos_host_drive.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_resolve.h"
#include "int21/dos_stat.h"

namespace platform::dos {

namespace {

int resolve_directory(const char* path, Access access, Resolved* r) {
  if (int rc = resolve_path(path, LastPart::Name, access, r)) return rc;
  HostInfo info;
  if (!r->exists || resolved_info(*r, &info) != 0 || !info.is_dir) return fail(kPathNotFound);
  return 0;
}

}  // namespace

int HostDrive::make_dir(const char* path) {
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

int HostDrive::remove_dir(const char* path) {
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

int HostDrive::change_dir(const char* path) {
  Resolved r;
  if (int rc = resolve_directory(path, Access::Read, &r)) return rc;
  Drive& drive = drive_at(r.drive);
  std::vector<std::string> cwd = r.dir;
  if (!r.is_root()) cwd.push_back(r.host_name);
  if (!fits_current_dir(drive, cwd)) return fail(kPathNotFound);
  drive.cwd = cwd;
  return 0;
}

int HostDrive::current_dir(int drive, NameForm form, std::string* out) {
  const Drive& d = drive_at(drive);
  *out = dos_form(d, d.cwd, form);
  return 0;
}

int HostDrive::host_path(const char* path, std::string* out) {
  Resolved r;
  if (int rc = resolve_path(path, LastPart::Name, Access::Read, &r)) return rc;
  if (!r.exists) return fail(kFileNotFound);
  *out = r.host;
  return 0;
}

int HostDrive::message_path(const char* path, std::string* out) {
  Resolved r;
  if (resolve_path(path, LastPart::Name, Access::Read, &r) == 0) {
    *out = r.host;
    return 0;
  }
  bool has_drive = path[0] && path[1] == ':';
  int drive = has_drive ? (path[0] | 0x20) - 'a' : current_drive();
  if (drive < 0 || drive >= kDriveCount || !drive_at(drive).mapped) return fail(kInvalidDrive);
  const char* rest = path + (has_drive ? 2 : 0);
  const Drive& d = drive_at(drive);
  bool absolute = rest[0] == '\\' || rest[0] == '/';
  std::string host = absolute ? d.root : host_dir_of(d, d.cwd, d.cwd.size());
  std::string tail;
  cp932_to_utf8(rest, std::strlen(rest), tail);
  for (char& c : tail) {
    if (c == '\\') c = '/';
  }
  if (!tail.empty()) host = join_host(host, absolute ? tail.substr(1) : tail);
  *out = host;
  return 0;
}

// The drive's current directory, as long as it is there.
int HostDrive::program_dir(int drive, std::string* out) {
  const char current[4] = {static_cast<char>('A' + drive), ':', '.', 0};
  return host_path(current, out);
}

}  // namespace platform::dos
