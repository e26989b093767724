// The states a power cut may leave of an image and its journal, built from
// the recorded changes of their host files.
#include "tests/support/crash_states.h"

#include <random>

namespace image_test {

namespace {

using platform::image::HostChange;

constexpr uint64_t kPiece = 512;

// A change not yet flushed: a piece of a write, or a truncation.
struct Pending {
  bool truncate = false;
  uint64_t offset = 0;  // the truncation's size
  std::string bytes;
};

struct Inode {
  std::string flushed;
  std::string now;
  std::vector<Pending> pending;
};

struct Disk {
  std::vector<Inode> inodes;  // 0 is the image
  int journal_now = -1;       // the inode the journal's name leads to
  int journal_flushed = -1;   // the same as the directory on the disk has it
};

bool is_journal(const std::string& path) {
  return path.size() > 8 && path.compare(path.size() - 8, 8, ".journal") == 0;
}

void put(std::string& s, const Pending& p) {
  if (p.truncate) {
    s.resize(p.offset);
    return;
  }
  if (s.size() < p.offset + p.bytes.size()) s.resize(p.offset + p.bytes.size(), '\0');
  s.replace(p.offset, p.bytes.size(), p.bytes);
}

void add(Inode& inode, const Pending& p) {
  put(inode.now, p);
  inode.pending.push_back(p);
}

void step(Disk& d, const HostChange& c) {
  bool journal = is_journal(c.path);
  if (c.kind == HostChange::kSyncDirectory) {
    d.journal_flushed = d.journal_now;
    return;
  }
  if (journal && c.kind == HostChange::kCreate) {
    if (d.journal_now >= 0) {
      add(d.inodes[d.journal_now], Pending{true, 0, ""});
    } else {
      d.inodes.push_back(Inode());
      d.journal_now = static_cast<int>(d.inodes.size() - 1);
    }
    return;
  }
  if (journal && c.kind == HostChange::kRemove) {
    d.journal_now = -1;
    return;
  }
  int id = journal ? d.journal_now : 0;
  if (id < 0) return;
  Inode& inode = d.inodes[id];
  switch (c.kind) {
    case HostChange::kSync:
      inode.flushed = inode.now;
      inode.pending.clear();
      break;
    case HostChange::kTruncate: add(inode, Pending{true, c.offset, ""}); break;
    case HostChange::kWrite:
      for (uint64_t at = 0; at < c.bytes.size();) {
        uint64_t end = std::min<uint64_t>(c.bytes.size(), (c.offset + at) / kPiece * kPiece + kPiece - c.offset);
        add(inode, Pending{false, c.offset + at, c.bytes.substr(at, end - at)});
        at = end;
      }
      break;
    default: break;
  }
}

// An inode as the disk may hold it: each pending change left out (0), made
// (1), or, for a write that grew the file, only the size made (2).
std::string on_disk(const Inode& inode, const std::function<int()>& choose) {
  std::string s = inode.flushed;
  for (const Pending& p : inode.pending) {
    int c = choose();
    if (c == 1) put(s, p);
    if (c == 2 && !p.truncate && s.size() < p.offset + p.bytes.size()) s.resize(p.offset + p.bytes.size(), '\0');
  }
  return s;
}

}  // namespace

void for_each_crash_state(const std::string& image_path, const std::string& image_before,
                          const std::vector<HostChange>& changes, int randoms,
                          const std::function<void(const CrashState&)>& check) {
  (void)image_path;
  Disk d;
  d.inodes.push_back(Inode{image_before, image_before, {}});
  std::mt19937 random(20240611);
  for (size_t point = 0; point <= changes.size(); ++point) {
    if (point > 0) step(d, changes[point - 1]);
    for (int kind = 0; kind < randoms + 2; ++kind) {
      std::function<int()> choose = [kind, &random]() -> int {
        if (kind == 0) return 0;
        if (kind == 1) return 1;
        return static_cast<int>(random() % 3);
      };
      CrashState s;
      s.point = point;
      s.what = kind == 0 ? "flushed only" : kind == 1 ? "everything" : "random " + std::to_string(kind - 1);
      s.image = on_disk(d.inodes[0], choose);
      int link = kind == 0 ? d.journal_flushed : kind == 1 ? d.journal_now : random() % 2 ? d.journal_now : d.journal_flushed;
      s.journal = link >= 0;
      if (s.journal) s.journal_bytes = on_disk(d.inodes[link], choose);
      check(s);
    }
  }
}

}  // namespace image_test
