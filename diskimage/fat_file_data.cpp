// The bytes of open files: reading, writing and truncating through their
// cluster chains.
//
// A file made by create keeps its new bytes in clusters that are free on
// disk and held in memory (OpenFile::chain), written straight to the image;
// nothing of the volume's structure changes until its close, and a write
// that fails or comes up short is remembered for the close. A file opened
// in place changes within the call: its clusters that existed before the
// call are written through the journal, the ones the call adds (free on
// disk until the call commits) straight to the image. Bytes between the old
// end and a write beyond it read as zeros. A full volume makes a write come
// up short, as on DOS.
#include <algorithm>
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/fat_slot.h"
#include "diskimage/image_volume_state.h"

namespace platform::image {

namespace {

constexpr uint8_t kZeros[4096] = {};
constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFu;

uint32_t clusters_for(const FatLayout& l, uint64_t bytes) {
  return static_cast<uint32_t>((bytes + l.cluster_bytes - 1) / l.cluster_bytes);
}

// The cluster of index k in a file written in place (0 when its chain is
// shorter), walking on from where the last walk stopped.
int cluster_at(Volume::State& s, OpenFile& f, uint32_t k, uint32_t* out) {
  *out = 0;
  if (!s.table->valid_cluster(f.cluster)) return f.cluster == 0 ? 0 : dos::kReadFault;
  if (f.memo_generation != s.generation || f.memo_index > k || f.memo_cluster == 0) {
    f.memo_generation = s.generation;
    f.memo_index = 0;
    f.memo_cluster = f.cluster;
  }
  while (f.memo_index < k) {
    if (k - f.memo_index > s.layout.clusters) return dos::kReadFault;  // longer than any chain
    uint32_t next;
    if (int rc = s.table->next(f.memo_cluster, &next)) return rc;
    if (next == 0) return 0;
    f.memo_cluster = next;
    ++f.memo_index;
  }
  *out = f.memo_cluster;
  return 0;
}

int cluster_of(Volume::State& s, OpenFile& f, uint32_t k, uint32_t* out) {
  if (f.replacing) {
    *out = k < f.chain.size() ? f.chain[k] : 0;
    return 0;
  }
  return cluster_at(s, f, k, out);
}

// How many clusters a file written in place has, and its last one.
int chain_length(Volume::State& s, OpenFile& f, uint32_t* count, uint32_t* last) {
  *count = 0;
  *last = 0;
  if (f.cluster == 0) return 0;
  uint32_t k = f.memo_generation == s.generation ? f.memo_index : 0;
  for (;;) {
    uint32_t c;
    if (int rc = cluster_at(s, f, k, &c)) return rc;
    if (c == 0) break;
    *count = k + 1;
    *last = c;
    if (k >= s.layout.clusters) return dos::kReadFault;
    ++k;
  }
  return 0;
}

// How many clusters from index k on (cluster k being c) follow one another
// on disk, up to `most`: whole runs of sectors go to and from the image in
// one piece.
int contiguous(Volume::State& s, OpenFile& f, uint32_t k, uint32_t c, uint32_t most, uint32_t* run) {
  *run = 1;
  while (*run < most) {
    uint32_t next;
    if (int rc = cluster_of(s, f, k + *run, &next)) return rc;
    if (next != c + *run) break;
    ++*run;
  }
  return 0;
}

// One sector's share of a write: bytes [at, at + n) of the sector.
struct Piece {
  uint32_t sector;
  uint32_t at;
  uint32_t n;
  uint64_t file_offset;  // of the sector's first byte
};

// Writes a piece into a cluster that is free on disk: whole sectors as
// they are, part of one over what the file holds there (below valid_end)
// and zeros.
int put_fresh(Volume::State& s, const Piece& p, const uint8_t* data, uint64_t valid_end) {
  uint32_t bytes = s.layout.sector_bytes;
  if (p.at == 0 && p.n == bytes) return s.sectors->write_fresh(p.sector, 1, data ? data : kZeros);
  std::vector<uint8_t> sector(bytes, 0);
  if (p.file_offset < valid_end) {
    if (int rc = s.sectors->read_data(p.sector, 1, sector.data())) return rc;
    uint64_t valid = valid_end - p.file_offset;
    if (valid < bytes) std::memset(sector.data() + valid, 0, bytes - valid);
  }
  if (data) std::memcpy(sector.data() + p.at, data, p.n);
  else std::memset(sector.data() + p.at, 0, p.n);
  return s.sectors->write_fresh(p.sector, 1, sector.data());
}

// Writes n bytes (zeros when data is null) at a file offset into the
// file's clusters: those below `journaled` through the journal.
int put_bytes(Volume::State& s, OpenFile& f, uint64_t offset, const uint8_t* data, uint32_t n, uint32_t journaled,
              uint64_t valid_end) {
  const FatLayout& l = s.layout;
  while (n > 0) {
    uint32_t k = static_cast<uint32_t>(offset / l.cluster_bytes);
    uint32_t in = static_cast<uint32_t>(offset % l.cluster_bytes);
    uint32_t c;
    if (int rc = cluster_of(s, f, k, &c)) return rc;
    if (c == 0) return dos::kWriteFault;
    Piece p{l.first_sector_of(c) + in / l.sector_bytes, in % l.sector_bytes, 0, offset - in % l.sector_bytes};
    if (k >= journaled && data && p.at == 0 && n >= l.sector_bytes) {  // whole sectors of free clusters
      uint32_t run;
      if (int rc = contiguous(s, f, k, c, static_cast<uint32_t>((in + uint64_t{n}) / l.cluster_bytes) + 1, &run)) {
        return rc;
      }
      uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(n, uint64_t{run} * l.cluster_bytes - in) / l.sector_bytes);
      if (int rc = s.sectors->write_fresh(p.sector, count, data)) return rc;
      offset += uint64_t{count} * l.sector_bytes;
      n -= count * l.sector_bytes;
      data += count * l.sector_bytes;
      continue;
    }
    p.n = std::min(n, l.sector_bytes - p.at);
    int rc = k < journaled ? s.sectors->write(p.sector, p.at, data ? data : kZeros, p.n) : put_fresh(s, p, data, valid_end);
    if (rc) return rc;
    offset += p.n;
    n -= p.n;
    if (data) data += p.n;
  }
  return 0;
}

// Reads runs of whole sectors straight into the buffer, parts of sectors through a copy.
int get_bytes(Volume::State& s, OpenFile& f, uint64_t offset, uint8_t* out, uint32_t n) {
  const FatLayout& l = s.layout;
  std::vector<uint8_t> sector;
  while (n > 0) {
    uint32_t k = static_cast<uint32_t>(offset / l.cluster_bytes);
    uint32_t in = static_cast<uint32_t>(offset % l.cluster_bytes);
    uint32_t c;
    if (int rc = cluster_of(s, f, k, &c)) return rc;
    if (c == 0) return dos::kReadFault;  // the chain ends before the file does
    uint32_t first = l.first_sector_of(c) + in / l.sector_bytes;
    uint32_t at = in % l.sector_bytes;
    uint32_t whole = 0;
    if (at == 0 && n >= l.sector_bytes) {
      uint32_t run;
      if (int rc = contiguous(s, f, k, c, static_cast<uint32_t>((in + uint64_t{n}) / l.cluster_bytes) + 1, &run)) {
        return rc;
      }
      whole = static_cast<uint32_t>(std::min<uint64_t>(n, uint64_t{run} * l.cluster_bytes - in) / l.sector_bytes);
    }
    uint32_t got;
    if (whole > 0) {
      if (int rc = s.sectors->read_data(first, whole, out)) return rc;
      got = whole * l.sector_bytes;
    } else {
      sector.resize(l.sector_bytes);
      if (int rc = s.sectors->read_data(first, 1, sector.data())) return rc;
      got = std::min(n, l.sector_bytes - at);
      std::memcpy(out, sector.data() + at, got);
    }
    offset += got;
    out += got;
    n -= got;
  }
  return 0;
}

// Holds clusters for a file being replaced until it has `count`; false when the volume is full.
int hold_clusters(Volume::State& s, OpenFile& f, uint32_t count, bool* full) {
  *full = false;
  while (f.chain.size() < count) {
    uint32_t c;
    if (int rc = s.table->find_free(&c)) return rc;
    if (c == 0) return *full = true, 0;
    s.table->reserve(c);
    f.chain.push_back(c);
  }
  return 0;
}

// Gives up the clusters past the first `count`.
void let_go(Volume::State& s, OpenFile& f, uint32_t count) {
  for (size_t i = count; i < f.chain.size(); ++i) s.table->release(f.chain[i]);
  if (f.chain.size() > count) f.chain.resize(count);
}

// Grows a file written in place to `count` clusters (fewer when the volume is full).
int grow_chain(Volume::State& s, OpenFile& f, uint32_t count, uint32_t* have, uint32_t* existing) {
  uint32_t last;
  if (int rc = chain_length(s, f, have, &last)) return rc;
  *existing = *have;
  while (*have < count) {
    uint32_t c;
    if (int rc = s.table->allocate(last, &c)) return rc;
    if (c == 0) break;
    if (*have == 0) f.cluster = c;
    last = c;
    ++*have;
  }
  return 0;
}

// The entry of a file opened in place, when it is still that file: the
// same name and the same first cluster. Another handle may have replaced
// or deleted the file meanwhile; writing on into the clusters it had would
// write into what may now be another file's.
int entry_still_ours(Volume::State& s, const OpenFile& f, Slot* raw) {
  if (int rc = s.sectors->read(f.place.sector, f.place.at, raw->data(), 32)) return rc;
  bool same = std::memcmp(raw->data(), f.name.data(), f.name.size()) == 0 && slot_cluster(*raw) == f.cluster;
  return same ? 0 : dos::kAccessDenied;
}

// Records the size, first cluster and time of a file written in place in
// its entry (a time set through the handle stays the file's).
int update_entry(Volume::State& s, OpenFile& f) {
  Slot raw;
  if (int rc = s.sectors->read(f.place.sector, f.place.at, raw.data(), 32)) return rc;
  if (!f.time_set) dos_stamp(&f.date, &f.time);
  f.attributes |= dos::kArchive;
  raw[kSlotAttributes] = f.attributes;
  set_cluster(&raw, f.cluster, s.layout.type);
  set_slot_size(&raw, f.size);
  set_slot_stamp(&raw, f.date, f.time);
  return write_slot(s.fat(), f.place, raw);
}

// Writes [offset, offset + n) of a file (zeros for a null `data`), growing
// it; *done is how much fitted.
int write_range(Volume::State& s, OpenFile& f, uint64_t offset, const uint8_t* data, uint32_t n, uint32_t* done) {
  *done = 0;
  uint64_t end = std::min<uint64_t>(offset + n, kMaxFileBytes);
  uint64_t start = std::min<uint64_t>(f.size, offset);  // zeros from the old end up to the write
  uint32_t need = clusters_for(s.layout, end);
  uint32_t have;
  uint32_t journaled = 0;
  if (f.replacing) {
    bool full;
    if (int rc = hold_clusters(s, f, need, &full)) return rc;
    have = static_cast<uint32_t>(f.chain.size());
    if (full && f.failure == 0) f.failure = dos::kDiskFull;
  } else if (int rc = grow_chain(s, f, need, &have, &journaled)) {
    return rc;
  }
  end = std::min<uint64_t>(end, uint64_t{have} * s.layout.cluster_bytes);
  if (end <= offset) return 0;
  uint64_t valid_end = f.size;
  for (uint64_t at = start; at < offset;) {  // zeros over the gap
    uint32_t part = static_cast<uint32_t>(std::min<uint64_t>(offset - at, sizeof kZeros));
    if (int rc = put_bytes(s, f, at, nullptr, part, journaled, valid_end)) return rc;
    at += part;
    valid_end = std::max(valid_end, at);
  }
  uint32_t count = static_cast<uint32_t>(end - offset);
  if (int rc = put_bytes(s, f, offset, data, count, journaled, valid_end)) return rc;
  f.size = static_cast<uint32_t>(std::max<uint64_t>(f.size, end));
  *done = count;
  return 0;
}

// Cuts a file (or lengthens it with zeros) to `size` bytes.
int truncate_to(Volume::State& s, OpenFile& f, uint32_t size) {
  if (size > f.size) {
    uint32_t done;
    if (int rc = write_range(s, f, f.size, nullptr, size - f.size, &done)) return rc;
    if (f.size < size && f.failure == 0) f.failure = dos::kDiskFull;
    return 0;
  }
  uint32_t keep = clusters_for(s.layout, size);
  f.size = size;
  if (f.replacing) {
    let_go(s, f, keep);
    return 0;
  }
  if (keep == 0) {
    uint32_t first = f.cluster;
    f.cluster = 0;
    return s.table->valid_cluster(first) ? s.table->free_chain(first) : 0;
  }
  uint32_t last;
  if (int rc = cluster_at(s, f, keep - 1, &last)) return rc;
  return last ? s.table->free_chain(last, true) : 0;
}

}  // namespace

int check_chain(Volume::State& s, uint32_t first, uint32_t size) {
  if (!s.table->valid_cluster(first)) return 0;  // reading finds out
  // A loop that closes within the file is found within three times its
  // clusters (Brent's method needs that many at most).
  uint64_t limit = uint64_t{clusters_for(s.layout, size)} * 3 + 2;
  LoopCheck loop(first);
  uint32_t c = first;
  for (uint64_t k = 0; k < limit && c != 0; ++k) {
    if (int rc = s.table->next(c, &c)) return rc;
    if (c != 0 && !loop.step(c)) return dos::kReadFault;
  }
  return 0;
}

int read_in(Volume::State& s, OpenFile& f, uint8_t* out, uint32_t n, uint32_t* done) {
  *done = 0;
  if (f.position >= f.size) return 0;
  uint32_t count = std::min(n, f.size - f.position);
  if (int rc = get_bytes(s, f, f.position, out, count)) return rc;
  f.position += count;
  *done = count;
  return 0;
}

int write_in(Volume::State& s, OpenFile& f, const uint8_t* in, uint32_t n, uint32_t* done) {
  *done = 0;
  if (!f.replacing) {
    Slot raw;
    if (int rc = entry_still_ours(s, f, &raw)) return rc;
  }
  int rc = n == 0 ? truncate_to(s, f, f.position) : write_range(s, f, f.position, in, n, done);
  if (rc != 0) {
    if (f.replacing && f.failure == 0) f.failure = rc;
    return rc;
  }
  f.position += *done;
  return f.replacing ? 0 : update_entry(s, f);
}

void check_held_clusters(Volume::State& s) {
  for (OpenFile& f : s.files) {
    if (!f.used || !f.replacing) continue;
    for (uint32_t c : f.chain) {
      uint32_t v;
      if (s.table->get(c, &v) != 0 || v != 0) {
        if (f.failure == 0) f.failure = dos::kWriteFault;
        break;
      }
    }
  }
}

}  // namespace platform::image
