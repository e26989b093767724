// The batch of held closes and how it takes its names (dos_held_names.h).
#include "int21/dos_held_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>
#include <vector>

#include "cp932/dos_short_name.h"
#include "int21/dos_errors.h"

namespace platform::dos {

namespace {

// Enough files to share the flushes well, few enough descriptors to stay
// far below the process's limit.
constexpr size_t kBatchSize = 256;
// Up to this many files flush their own bytes; more flush their file
// system at once.
constexpr size_t kOwnFlushes = 2;

struct HeldClose {
  PendingFile file;
  int fd = -1;
  int drive = 0;
  bool failed = false;
};

bool g_holding = false;
std::vector<HeldClose> g_held;
int g_failure = 0;     // the first DOS error since the last report
int g_fail_drive = 0;  // ... its drive
int g_fail_errno = 0;  // ... and host errno, raised as DOS raises it at the report

bool ascii_equal_no_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

void note_failure(int host_errno, int drive) {
  if (g_fail_errno != 0) return;
  g_fail_errno = host_errno;
  g_fail_drive = drive;
}

// A file that will not take its name: its temporary file goes.
void drop(HeldClose& h, int host_errno) {
  note_failure(host_errno, h.drive);
  discard_pending(h.file, h.fd);
  h.failed = true;
}

// The bytes of every held file to the disk: each file's own flush when
// there are few, else one flush of each file system they are on.
void flush_all_bytes(std::vector<HeldClose>& batch) {
  std::vector<HeldClose*> unflushed;
  for (HeldClose& h : batch) {
    if (!h.file.flushed) unflushed.push_back(&h);
  }
  if (unflushed.size() <= kOwnFlushes) {
    for (HeldClose* h : unflushed) {
      if (::fsync(h->fd) != 0) drop(*h, errno);
    }
    return;
  }
  std::set<dev_t> done;
  for (HeldClose* h : unflushed) {
    struct stat st;
    if (::fstat(h->fd, &st) != 0) {
      drop(*h, errno);
      continue;
    }
    if (!done.insert(st.st_dev).second) continue;
    if (::syncfs(h->fd) != 0) {  // a file system that failed to write: none of its files is named
      int err = errno;
      for (HeldClose* other : unflushed) {
        struct stat o;
        if (!other->failed && ::fstat(other->fd, &o) == 0 && o.st_dev == st.st_dev) drop(*other, err);
      }
    }
  }
}

}  // namespace

void hold_names(bool on) {
  if (!on) give_held_names();
  g_holding = on;
}

bool may_hold(const PendingFile& p) {
  return g_holding && !p.exclusive && is_valid_short_name(p.target) && p.target.find('~') == std::string::npos;
}

void hold_close(PendingFile&& p, int fd, int drive) {
  if (g_held.size() >= kBatchSize) give_held_names();
  g_held.push_back(HeldClose{std::move(p), fd, drive, false});
}

bool is_held(const std::string& host_dir, const std::string& host_name) {
  for (const HeldClose& h : g_held) {
    if (h.file.dir == host_dir && ascii_equal_no_case(h.file.target, host_name)) return true;
  }
  return false;
}

void give_held_names() {
  if (g_held.empty()) return;
  std::vector<HeldClose> batch;
  batch.swap(g_held);
  flush_all_bytes(batch);
  std::vector<std::string> dirs;
  for (HeldClose& h : batch) {
    if (h.failed) continue;
    int err = name_pending(h.file, h.fd, h.drive);
    if (err) {
      if (g_failure == 0) g_failure = err;
      continue;
    }
    bool seen = false;
    for (const std::string& d : dirs) seen = seen || d == h.file.dir;
    if (!seen) dirs.push_back(h.file.dir);
  }
  for (const std::string& d : dirs) flush_directory(d);
}

int give_held_names_and_report() {
  give_held_names();
  int rc = g_failure;
  if (rc == 0 && g_fail_errno != 0) rc = fail_host(g_fail_errno, g_fail_drive, Access::Write);
  g_failure = 0;
  g_fail_errno = 0;
  return rc;
}

}  // namespace platform::dos
