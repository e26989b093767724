// The open files of host drives (the calls on handles: INT 21h 3Ch, 3Dh,
// 3Eh, 3Fh, 40h, 42h, 5700h, 5701h, 5Bh, 68h, and the extension that
// abandons a create) over host file descriptors.
//
// A create writes into a temporary file that takes the file's name when the
// handle is closed (dos_pending.h); a handle of 3Dh writes into the file
// itself. As on DOS, a read-only file cannot be opened for writing or
// created over, whoever runs the program: the owner's write bit is checked
// here, because the host would let root write anyway. Files are numbered
// 0-19 here; the services give them the process's handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "int21/dos.h"
#include "int21/dos_errors.h"
#include "int21/dos_held_names.h"
#include "int21/dos_host_drive.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_pending.h"
#include "int21/dos_resolve.h"
#include "int21/dos_stat.h"

namespace platform::dos {

namespace {

constexpr int kFileCount = 20;

struct OpenFile {
  bool used = false;
  int fd = -1;
  int drive = 0;
  int mode = kRead;
  bool pending = false;  // a create: the bytes take the name at the close
  PendingFile file;
};

OpenFile g_files[kFileCount];

OpenFile* file_of(int file) {
  if (file < 0 || file >= kFileCount || !g_files[file].used) return nullptr;
  return &g_files[file];
}

int free_file() {
  for (int f = 0; f < kFileCount; ++f) {
    if (!g_files[f].used) return f;
  }
  return -1;
}

int host_flags(int mode) { return mode == kRead ? O_RDONLY : mode == kWrite ? O_WRONLY : O_RDWR; }

// Opens the resolved host file as a new open file.
int open_host(const Resolved& r, int flags, int mode, int* file) {
  int h = free_file();
  if (h < 0) return fail(kTooManyOpenFiles);
  Access access = mode == kRead ? Access::Read : Access::Write;
  int fd = ::open(r.host.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return fail_host(errno, r.drive, access);
  g_files[h] = OpenFile{true, fd, r.drive, mode, false, PendingFile()};
  *file = h;
  return 0;
}

// A write through a create's handle failed: its bytes will not take the name.
int failed_write(OpenFile* f, int error) {
  if (f->pending && f->file.failure == 0) f->file.failure = error;
  return error;
}

// What DOS refuses before a file is opened for writing or created over.
int refuse_write(const HostInfo& info) {
  if (info.is_dir || !info.is_regular || info.read_only) return fail(kAccessDenied);
  return 0;
}

int create_file(const char* path, int attributes, bool must_be_new, int* file) {
  if (attributes & (kDirectory | kVolumeLabel)) return fail(kAccessDenied);
  Resolved r;
  if (int rc = resolve_path(path, LastPart::Name, Access::Write, &r)) return rc;
  if (!r.exists && is_held(r.host_dir, r.host_name)) {  // a name that a held close has taken
    give_held_names();
    if (int rc = resolve_path(path, LastPart::Name, Access::Write, &r)) return rc;
  }
  if (r.exists) {
    if (must_be_new) return fail(kFileExists);
    HostInfo info;
    if (resolved_info(r, &info) != 0) return fail(kAccessDenied);
    if (int rc = refuse_write(info)) return rc;
  } else if (r.host_name.empty()) {
    return fail(kPathNotFound);
  }
  int h = free_file();
  if (h < 0) return fail(kTooManyOpenFiles);
  OpenFile f{true, -1, r.drive, kReadWrite, true, PendingFile()};
  if (int rc = open_pending(r.host_dir, r.host_name, r.exists, must_be_new, r.drive, &f.file, &f.fd)) return rc;
  if (attributes & kReadOnly) {
    struct stat st;
    if (::fstat(f.fd, &st) == 0) ::fchmod(f.fd, st.st_mode & ~0222);
  }
  g_files[h] = std::move(f);
  *file = h;
  return 0;
}

}  // namespace

int HostDrive::open(const char* path, int mode, int* file) {
  mode &= 7;
  if (mode > kReadWrite) return fail(kInvalidAccess);
  Resolved r;
  Access access = mode == kRead ? Access::Read : Access::Write;
  if (int rc = resolve_path(path, LastPart::Name, access, &r)) return rc;
  if (!r.exists) return fail(kFileNotFound);
  HostInfo info;
  if (resolved_info(r, &info) != 0) return fail(kFileNotFound);
  if (info.is_dir || !info.is_regular) return fail(kAccessDenied);
  if (mode != kRead) {
    if (int rc = refuse_write(info)) return rc;
  }
  return open_host(r, host_flags(mode), mode, file);
}

int HostDrive::create(const char* path, int attributes, bool must_be_new, int* file) {
  return create_file(path, attributes, must_be_new, file);
}

int HostDrive::close(int file) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  OpenFile closing = std::move(*f);
  *f = OpenFile();
  if (closing.pending && may_hold(closing.file)) {
    if (int rc = finish_bytes(closing.file, closing.fd, closing.drive)) return rc;
    hold_close(std::move(closing.file), closing.fd, closing.drive);
    return 0;
  }
  if (closing.pending) return commit_pending(closing.file, closing.fd, closing.drive);
  int rc = ::close(closing.fd);
  int err = errno;
  return rc == 0 || err == EINTR ? 0 : fail_host(err, closing.drive, Access::Write);
}

int HostDrive::abandon(int file) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  OpenFile closing = std::move(*f);
  *f = OpenFile();
  if (closing.pending) {
    discard_pending(closing.file, closing.fd);
    return 0;
  }
  ::close(closing.fd);
  return 0;
}

int HostDrive::commit(int file) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  if (f->mode == kRead) return 0;
  if (::fsync(f->fd) != 0) return failed_write(f, fail_host(errno, f->drive, Access::Write));
  if (f->pending) f->file.flushed = true;
  return 0;
}

int HostDrive::read(int file, void* buffer, int n, int* done) {
  *done = 0;
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  if (f->mode == kWrite) return fail(kAccessDenied);
  if (n < 0) return fail(kInvalidFunction);
  char* p = static_cast<char*>(buffer);
  while (*done < n) {
    ssize_t got = ::read(f->fd, p + *done, static_cast<size_t>(n - *done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail_host(errno, f->drive, Access::Read);
    if (got == 0) break;
    *done += static_cast<int>(got);
  }
  return 0;
}

int HostDrive::write(int file, const void* buffer, int n, int* done) {
  *done = 0;
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  if (f->mode == kRead) return fail(kAccessDenied);
  if (n < 0) return fail(kInvalidFunction);
  f->file.flushed = false;
  if (n == 0) {  // DOS: a write of 0 bytes cuts the file at the file pointer
    off_t at = ::lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(f->fd, at) != 0) return failed_write(f, fail_host(errno, f->drive, Access::Write));
    return 0;
  }
  const char* p = static_cast<const char*>(buffer);
  while (*done < n) {
    ssize_t put = ::write(f->fd, p + *done, static_cast<size_t>(n - *done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == ENOSPC || errno == EDQUOT)) {  // disk full: a short count
      failed_write(f, kDiskFull);
      break;
    }
    if (put < 0) return failed_write(f, fail_host(errno, f->drive, Access::Write));
    *done += static_cast<int>(put);
  }
  return 0;
}

int HostDrive::seek(int file, long offset, int from, long* position) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (from < kFromStart || from > kFromEnd) return fail(kInvalidFunction);
  off_t at = ::lseek(f->fd, offset, kWhence[from]);
  if (at < 0) return fail(kInvalidFunction);
  *position = static_cast<long>(at);
  return 0;
}

int HostDrive::get_file_time(int file, uint16_t* date, uint16_t* time) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return fail_host(errno, f->drive, Access::Read);
  dos_date_time(st.st_mtime, date, time);
  return 0;
}

int HostDrive::set_file_time(int file, uint16_t date, uint16_t time) {
  OpenFile* f = file_of(file);
  if (!f) return fail(kInvalidHandle);
  time_t t;
  if (!host_time(date, time, &t)) return fail(kInvalidFunction);
  timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
  if (::futimens(f->fd, times) != 0) return fail_host(errno, f->drive, Access::Write);
  if (f->pending) {  // the time the file keeps, whatever is written after it
    f->file.time_set = true;
    f->file.time = times[1];
  }
  return 0;
}

}  // namespace platform::dos
