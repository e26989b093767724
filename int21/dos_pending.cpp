// Temporary files in the directory of the files they are for, given the
// file's name at the close: by a link (an unnamed new file) or a rename.
#include "int21/dos_pending.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_errors.h"
#include "int21/dos_listing_cache.h"

namespace platform::dos {

namespace {

constexpr std::string_view kPrefix = ".zorva-new-";
constexpr size_t kRandomLength = 8;
constexpr int kAttempts = 100;
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Eight letters and digits that differ from call to call and from process
// to process (a mix of the process id, the clock and a counter).
std::string random_part() {
  static uint64_t counter = 0;
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  uint64_t x = static_cast<uint64_t>(::getpid()) << 40 ^ static_cast<uint64_t>(t.tv_sec) * 0x9E3779B97F4A7C15ULL ^
               static_cast<uint64_t>(t.tv_nsec) ^ ++counter * 0xD1B54A32D192ED03ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  x ^= x >> 31;
  std::string s;
  for (size_t i = 0; i < kRandomLength; ++i, x /= 36) s += kDigits[x % 36];
  return s;
}

// Where the bytes of an existing file go: a symbolic link is followed to
// the file it names, so that the link stays a link. 0 or the host errno.
int real_place(const std::string& dir, const std::string& name, PendingFile* p) {
  p->dir = dir;
  p->target = name;
  std::string path = join_host(dir, name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISLNK(st.st_mode)) return 0;
  char real[PATH_MAX];
  if (!::realpath(path.c_str(), real)) return errno;
  std::string r(real);
  size_t slash = r.rfind('/');
  p->dir = slash == 0 ? "/" : r.substr(0, slash);
  p->target = r.substr(slash + 1);
  return 0;
}

// The old file's owner and mode on the new one; EACCES when the host does
// not let this program give them (the file is someone else's).
int carry_owner_and_mode(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return errno;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return EACCES;
  }
  if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0) return EACCES;
  return 0;
}

// Removes the temporary file's name, if it has one.
void remove_temp(PendingFile& p) {
  if (p.temp.empty()) return;
  DirChange change = begin_change(p.dir);
  int rc = ::unlink(join_host(p.dir, p.temp).c_str());
  end_change(change, std::string(), rc == 0 ? p.temp : std::string());
  p.temp.clear();
}

bool g_unnamed_allowed = true;

// Whether an unnamed file can be given a name later: through its
// /proc/self/fd link, which needs no privilege.
bool can_link_unnamed() {
  static const bool procfs = ::access("/proc/self/fd", X_OK) == 0;
  return procfs && g_unnamed_allowed;
}

// An unnamed file in the directory: the descriptor, or -1 with errno set.
int make_unnamed(const PendingFile& p) {
  if (!can_link_unnamed()) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int fd = ::open(p.dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);  // nobody else can have it: held while it may get a name
  return fd;
}

// Locks a named temporary file for as long as it is open, so that the next
// listing of its directory leaves it alone. A listing may have found it
// before the lock (and removed it): then it has no name any more, and the
// caller makes another.
bool lock_named(int fd) {
  struct stat st;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return true;  // no locks here: nothing removes it either
  }
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Failures of O_TMPFILE that mean the host has no unnamed files there.
bool no_unnamed_files(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOENT; }

// A temporary file of a name not yet taken: the descriptor, or -1 with
// errno set.
int make_named(PendingFile* p) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    p->temp = std::string(kPrefix) + random_part();
    DirChange change = begin_change(p->dir);
    int fd = ::open(join_host(p->dir, p->temp).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    int err = errno;
    end_change(change, fd >= 0 ? p->temp : std::string(), std::string());
    if (fd >= 0 && !lock_named(fd)) {
      ::close(fd);  // taken for a killed program's by a listing in between
      continue;
    }
    if (fd >= 0 || err != EEXIST) {
      if (fd < 0) p->temp.clear();
      errno = err;
      return fd;
    }
  }
  p->temp.clear();
  errno = EEXIST;
  return -1;
}

// The temporary file: unnamed where the host allows it, else named.
int make_temp(PendingFile* p) {
  int fd = make_unnamed(*p);
  if (fd >= 0) {
    p->unnamed = true;
    return fd;
  }
  if (!no_unnamed_files(errno)) return -1;
  return make_named(p);
}

// Links an unnamed file to `name`: 0 or the host errno (EEXIST: taken).
int link_unnamed(int fd, const PendingFile& p, const std::string& name) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  DirChange change = begin_change(p.dir);
  int rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, join_host(p.dir, name).c_str(), AT_SYMLINK_FOLLOW);
  int err = rc == 0 ? 0 : errno;
  end_change(change, rc == 0 ? name : std::string(), std::string());
  return err;
}

// Gives an unnamed file a temporary name; 0 or the host errno.
int name_temp(int fd, PendingFile* p) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string temp = std::string(kPrefix) + random_part();
    int err = link_unnamed(fd, *p, temp);
    if (err == 0) p->temp = temp;
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

// The rename of the temporary file over the file's name; 0 or the host
// errno. For 5Bh it never takes the place of a file that appeared since the
// create.
int rename_into_place(PendingFile& p) {
  std::string from = join_host(p.dir, p.temp);
  std::string to = join_host(p.dir, p.target);
  DirChange change = begin_change(p.dir);
  int rc;
  if (p.exclusive) {
    rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL && (rc = ::link(from.c_str(), to.c_str())) == 0) ::unlink(from.c_str());
  } else {
    rc = ::rename(from.c_str(), to.c_str());
  }
  int err = rc == 0 ? 0 : errno;
  end_change(change, rc == 0 ? p.target : std::string(), rc == 0 ? p.temp : std::string());
  if (rc == 0) p.temp.clear();
  return err;
}

// Gives an unnamed file the file's name: a new file by a link (a name that
// was taken since the create is replaced, as 3Ch replaces; 5Bh fails), a
// replacement by a temporary name and a rename. 0 or the host errno.
int name_unnamed(int fd, PendingFile& p) {
  if (!p.replaces) {
    int err = link_unnamed(fd, p, p.target);
    if (err != EEXIST || p.exclusive) return err;
  }
  if (int err = name_temp(fd, &p)) return err;
  return rename_into_place(p);
}


// Closes the descriptor; 0 or the host errno.
int close_fd(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

// Names the bytes and closes the descriptor: 0 or the host errno. A named
// temporary file is closed first (a host that reports lost writes at the
// close, NFS, must not give them the name); an unnamed one is closed after
// its link, and a new file whose close then fails loses the name again.
int take_name(PendingFile& p, int fd) {
  if (!p.unnamed) {
    int err = close_fd(fd);
    return err ? err : rename_into_place(p);
  }
  bool was_new = !p.replaces;
  int err = name_unnamed(fd, p);
  int closed = close_fd(fd);
  if (err) return err;
  if (closed && was_new && !p.replaces) {
    DirChange change = begin_change(p.dir);
    int rc = ::unlink(join_host(p.dir, p.target).c_str());
    end_change(change, std::string(), rc == 0 ? p.target : std::string());
    return closed;
  }
  return 0;
}

}  // namespace

void allow_unnamed_temporaries(bool allowed) { g_unnamed_allowed = allowed; }

void remove_abandoned_temporary(const std::string& dir, const std::string& name) {
  std::string path = join_host(dir, name);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat held;
  struct stat named;
  bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Still the file that was opened (not one made under the name since).
  if (unheld && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
      held.st_dev == named.st_dev) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

bool is_temporary_name(std::string_view name) {
  if (name.size() != kPrefix.size() + kRandomLength || name.substr(0, kPrefix.size()) != kPrefix) return false;
  for (char c : name.substr(kPrefix.size())) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int open_pending(const std::string& dir, const std::string& name, bool exists, bool exclusive, int drive,
                 PendingFile* p, int* fd) {
  *p = PendingFile();
  p->replaces = exists;
  p->exclusive = exclusive;
  struct stat old{};
  if (exists) {
    if (int err = real_place(dir, name, p)) return fail_host(err, drive, Access::Write);
    if (::stat(join_host(p->dir, p->target).c_str(), &old) != 0) return fail_host(errno, drive, Access::Write);
  } else {
    p->dir = dir;
    p->target = name;
  }
  int f = make_temp(p);
  if (f < 0) return fail_host(errno, drive, Access::Write);
  if (exists) {
    if (int err = carry_owner_and_mode(f, old)) {
      discard_pending(*p, f);
      return fail_host(err, drive, Access::Write);
    }
  }
  *fd = f;
  return 0;
}

int finish_bytes(PendingFile& p, int fd, int drive) {
  if (p.failure) {
    discard_pending(p, fd);
    return fail(p.failure);
  }
  if (p.time_set) {
    timespec times[2] = {{0, UTIME_OMIT}, p.time};
    if (::futimens(fd, times) != 0) {
      int err = errno;
      discard_pending(p, fd);
      return fail_host(err, drive, Access::Write);
    }
  }
  return 0;
}

int flush_bytes(PendingFile& p, int fd, int drive) {
  if (p.flushed) return 0;
  if (::fsync(fd) != 0) {
    int err = errno;
    discard_pending(p, fd);
    return fail_host(err, drive, Access::Write);
  }
  p.flushed = true;
  return 0;
}

int name_pending(PendingFile& p, int fd, int drive) {
  if (int err = take_name(p, fd)) {
    remove_temp(p);
    return fail_host(err, drive, Access::Write);
  }
  return 0;
}

void flush_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int commit_pending(PendingFile& p, int fd, int drive) {
  if (int rc = finish_bytes(p, fd, drive)) return rc;
  if (int rc = flush_bytes(p, fd, drive)) return rc;
  if (int rc = name_pending(p, fd, drive)) return rc;
  flush_directory(p.dir);
  return 0;
}

void discard_pending(PendingFile& p, int fd) {
  ::close(fd);
  remove_temp(p);
}

}  // namespace platform::dos
