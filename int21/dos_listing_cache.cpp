// Kept directory listings, checked against the directory's stamp at every use.
#include "int21/dos_listing_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>

#include "int21/dos_pending.h"

namespace platform::dos {

namespace {

constexpr int64_t kFineTick = 20'000'000;       // ns: a few ticks of the kernel's clock
constexpr int64_t kCoarseTick = 3'000'000'000;  // ns: stamps in whole seconds (two on FAT)
constexpr size_t kMaxKept = 16;

struct Stamp {
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime;
  timespec ctime;
};

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool operator==(const Stamp& a, const Stamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.size == b.size && same_time(a.mtime, b.mtime) &&
         same_time(a.ctime, b.ctime);
}

using Key = std::pair<unsigned long long, unsigned long long>;  // device, inode

Key key_of(const Stamp& s) { return {s.dev, s.ino}; }

struct Kept {
  Stamp stamp;
  bool sure = false;  // read after its stamp's tick was over, and no change of ours since
  uint64_t used = 0;
  DirListing listing;
};

std::map<Key, Kept> g_kept;
uint64_t g_uses = 0;

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t now() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return nanoseconds(t);
}

int stamp_of(const std::string& dir, Stamp* s) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  *s = Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return 0;
}

// Stamps with sub-millisecond digits come from a file system that keeps
// them finely; whole milliseconds or seconds may be all that it keeps.
bool fine(const Stamp& s) { return s.mtime.tv_nsec % 1'000'000 != 0 && s.ctime.tv_nsec % 1'000'000 != 0; }

// Whether a change at `at` could still leave the stamp as it is.
bool in_tick(const Stamp& s, int64_t at) {
  int64_t latest = std::max(nanoseconds(s.mtime), nanoseconds(s.ctime));
  return at < latest + (fine(s) ? kFineTick : kCoarseTick);
}

// A listing stands while the directory's stamp is the one it was read or
// last changed with: for good once that stamp's tick was over when it was
// read, else only while the tick lasts (a change by another program in the
// same tick would not have moved the stamp), after which it is read again.
bool usable(const Kept& k, const Stamp& s, int64_t at) { return k.stamp == s && (k.sure || in_tick(s, at)); }

// About how many entries a directory of this size holds: ext4 takes some
// 32 bytes a name of a dozen bytes, tmpfs 20.
size_t entries_of_size(off_t size) {
  constexpr off_t kBytesPerEntry = 32;
  constexpr off_t kMostReserved = 1 << 22;
  return static_cast<size_t>(std::min(size / kBytesPerEntry, kMostReserved));
}

int read_host_names(const std::string& dir, off_t size, DirListing* listing) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return errno;
  listing->reserve(entries_of_size(size));
  int err = 0;
  for (;;) {
    errno = 0;
    dirent* e = ::readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    if (is_temporary_name(e->d_name)) remove_abandoned_temporary(dir, e->d_name);
    listing->add(e->d_name);
  }
  ::closedir(d);
  return err;
}

// Makes room for one more listing: the one used longest ago goes.
void make_room() {
  if (g_kept.size() < kMaxKept) return;
  auto oldest = g_kept.begin();
  for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
    if (it->second.used < oldest->second.used) oldest = it;
  }
  g_kept.erase(oldest);
}

// Reads the directory anew; sure when it did not change while being read
// and its stamp's tick was over before (`started`).
int read_listing(const std::string& dir, const Stamp& before, int64_t started, Kept* k) {
  k->listing = DirListing();
  k->sure = false;
  k->stamp = before;
  if (int err = read_host_names(dir, before.size, &k->listing)) {
    g_kept.erase(key_of(before));
    return err;
  }
  k->listing.settle();
  Stamp after{};
  k->sure = stamp_of(dir, &after) == 0 && after == before && !in_tick(before, started);
  return 0;
}

// The listing of a directory for this call: the kept one while it stands.
int current(const std::string& dir, DirListing** listing) {
  int64_t started = now();
  Stamp s{};
  if (int err = stamp_of(dir, &s)) return err;
  auto it = g_kept.find(key_of(s));
  if (it == g_kept.end()) {
    make_room();
    it = g_kept.emplace(key_of(s), Kept()).first;
  }
  Kept& k = it->second;
  k.used = ++g_uses;
  if (!usable(k, s, started)) {
    if (int err = read_listing(dir, s, started, &k)) return err;
  }
  *listing = &k.listing;
  return 0;
}

}  // namespace

int select_entries(const std::string& host_dir, const std::function<bool(const DosEntry&)>& keep,
                   std::vector<DosEntry>* entries) {
  entries->clear();
  DirListing* listing;
  if (int err = current(host_dir, &listing)) return err;
  listing->select(keep, entries);
  return 0;
}

int list_directory(const std::string& host_dir, std::vector<DosEntry>* entries) {
  return select_entries(host_dir, [](const DosEntry&) { return true; }, entries);
}

int find_in_directory(const std::string& host_dir, std::string_view dos_name, DosEntry* found) {
  DirListing* listing;
  if (int err = current(host_dir, &listing)) return err;
  const DosEntry* e = listing->find(dos_name);
  if (!e) return -1;
  std::string host = e->host;
  *found = *listing->find_host(host);
  return 0;
}

int find_host_name(const std::string& host_dir, std::string_view dos_name, std::string* host) {
  DirListing* listing;
  if (int err = current(host_dir, &listing)) return err;
  const DosEntry* e = listing->find(dos_name);
  if (!e) return -1;
  *host = e->host;
  return 0;
}

int find_host_entry(const std::string& host_dir, const std::string& host, DosEntry* found) {
  DirListing* listing;
  if (int err = current(host_dir, &listing)) return err;
  const DosEntry* e = listing->find_host(host);
  if (!e) return -1;
  *found = *e;
  return 0;
}

DirChange begin_change(const std::string& host_dir) {
  DirChange change;
  change.dir = host_dir;
  int64_t at = now();
  Stamp s{};
  if (stamp_of(host_dir, &s) != 0) return change;
  auto it = g_kept.find(key_of(s));
  change.device = key_of(s).first;
  change.inode = key_of(s).second;
  change.exact = it != g_kept.end() && usable(it->second, s, at);
  return change;
}

void end_change(const DirChange& change, const std::string& added, const std::string& removed) {
  auto it = g_kept.find(Key{change.device, change.inode});
  if (it == g_kept.end()) return;
  Kept& k = it->second;
  Stamp s{};
  if (stamp_of(change.dir, &s) != 0) {
    g_kept.erase(it);
    return;
  }
  bool changed = !(s == k.stamp);
  bool named = !added.empty() || !removed.empty();
  // Kept only when it was exact before, the path still leads to the same
  // directory, and any change of stamp is ours on a finely stamped file system.
  if (!change.exact || key_of(s) != it->first || (changed && (!named || !fine(s)))) {
    g_kept.erase(it);
    return;
  }
  if (!removed.empty()) k.listing.remove(removed);
  if (!added.empty()) k.listing.add(added);
  if (changed) {
    k.stamp = s;
    k.sure = false;
  }
}

void forget_listing(const std::string& host_dir) {
  Stamp s{};
  if (stamp_of(host_dir, &s) == 0) g_kept.erase(key_of(s));
}

void forget_listings() { g_kept.clear(); }

}  // namespace platform::dos
