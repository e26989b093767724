// Files by name on host drives: delete (41h), rename (56h), attributes
// (4300h, 4301h), and what stands for a file (its device and inode).
//
// As on DOS, a read-only file cannot be deleted, and a rename never
// replaces an existing file; a rename between two drive letters is refused
// even where both lie on one host file system. Only the read-only bit can
// be set: it is the owner's write bit (hidden comes from the name, archive
// is on every file).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cp932/dos_names.h"
#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_errors.h"
#include "int21/dos_host_drive.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_pending.h"
#include "int21/dos_resolve.h"
#include "int21/dos_stat.h"

namespace platform::dos {

namespace {

// Resolves a path that must name an existing entry other than a root.
int resolve_existing(const char* path, Access access, Resolved* r, HostInfo* info) {
  if (int rc = resolve_path(path, LastPart::Name, access, r)) return rc;
  if (!r->exists) return fail(kFileNotFound);
  if (r->is_root()) return fail(kAccessDenied);
  if (resolved_info(*r, info) != 0) return fail(kFileNotFound);
  return 0;
}

// The host name a rename gives: the new name as the program spells it.
int rename_target(const Resolved& from, const char* to, Resolved* t) {
  if (int rc = resolve_path(to, LastPart::Name, Access::Write, t)) return rc;
  if (t->drive != from.drive) return fail(kNotSameDevice);
  if (t->is_root()) return fail(kAccessDenied);
  bool same = t->exists && t->host == from.host;
  if (t->exists && !same) return fail(kAccessDenied);
  if (!host_name_of_dos(t->last, &t->host_name) || is_temporary_name(t->host_name)) return fail(kPathNotFound);
  t->host = join_host(t->host_dir, t->host_name);
  return 0;
}

// Renames on the host, with the kept listings of both directories.
int move_host(const Resolved& from, const Resolved& to) {
  bool one_dir = from.host_dir == to.host_dir;
  DirChange out = begin_change(from.host_dir);
  DirChange in = one_dir ? DirChange() : begin_change(to.host_dir);
  int rc = ::rename(from.host.c_str(), to.host.c_str());
  int err = errno;
  std::string added = rc == 0 ? to.host_name : std::string();
  std::string removed = rc == 0 ? from.host_name : std::string();
  end_change(out, one_dir ? added : std::string(), removed);
  if (!one_dir) end_change(in, added, std::string());
  return rc == 0 ? 0 : fail_host(err, from.drive, Access::Write);
}

}  // namespace

int HostDrive::remove(const char* path) {
  Resolved r;
  HostInfo info;
  if (int rc = resolve_existing(path, Access::Write, &r, &info)) return rc;
  if (info.is_dir || info.read_only) return fail(kAccessDenied);
  DirChange change = begin_change(r.host_dir);
  int rc = ::unlink(r.host.c_str());
  int err = errno;
  end_change(change, std::string(), rc == 0 ? r.host_name : std::string());
  return rc == 0 ? 0 : fail_host(err, r.drive, Access::Write);
}

int HostDrive::rename(const char* from, const char* to) {
  Resolved f;
  Resolved t;
  HostInfo info;
  if (int rc = resolve_existing(from, Access::Write, &f, &info)) return rc;
  if (info.is_dir && holds_current_dir(f.host)) return fail(kAccessDenied);
  if (int rc = rename_target(f, to, &t)) return rc;
  return move_host(f, t);
}

int HostDrive::get_attributes(const char* path, int* attributes) {
  Resolved r;
  if (int rc = resolve_path(path, LastPart::Name, Access::Read, &r)) return rc;
  if (!r.exists) return fail(kFileNotFound);
  HostInfo info;
  if (resolved_info(r, &info) != 0) return fail(kFileNotFound);
  *attributes = info.attributes;
  return 0;
}

int HostDrive::set_attributes(const char* path, int attributes) {
  if (attributes & (kDirectory | kVolumeLabel)) return fail(kAccessDenied);
  Resolved r;
  HostInfo info;
  if (int rc = resolve_existing(path, Access::Write, &r, &info)) return rc;
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return fail_host(errno, r.drive, Access::Write);
  mode_t mode = (attributes & kReadOnly) ? (st.st_mode & ~0222) : (st.st_mode | S_IWUSR);
  if (::chmod(r.host.c_str(), mode & 07777) != 0) return fail_host(errno, r.drive, Access::Write);
  return 0;
}

int HostDrive::file_id(const char* path, FileId* id) {
  Resolved r;
  if (int rc = resolve_path(path, LastPart::Name, Access::Read, &r)) return rc;
  if (!r.exists) return fail(kFileNotFound);
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return kFileNotFound;  // gone since: no file to be the same as
  *id = FileId{false, st.st_dev, st.st_ino};
  return 0;
}

}  // namespace platform::dos
