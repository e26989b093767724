// The write-ahead journal: committed sectors appended with chained
// checksums, read back until a checkpoint puts them into the image, and
// redone by the next opener when a program stopped before its checkpoint.
#include "diskimage/image_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr char kMagic[16] = "ZORVA journal";
constexpr uint32_t kVersion = 2;
constexpr size_t kHeaderSize = 48;
constexpr size_t kFrameHeader = 40;
constexpr uint32_t kSectorFrame = 1;
constexpr uint32_t kCommitFrame = 2;
constexpr uint32_t kMaxRange = 65536;
constexpr size_t kPiece = 512;
constexpr size_t kFreshEntry = 24;
constexpr uint64_t kMaxFreshEntries = 1 << 20;
constexpr uint64_t kAbsent = 0x8000000000000001ull;  // a piece past the end of the image

// FNV-1a, 64 bits: enough to tell a frame that reached the disk from a torn one.
struct Checksum {
  uint64_t value = 0xcbf29ce484222325ull;
  void add(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
  }
  void add64(uint64_t v) {
    uint8_t b[8];
    put64(b, v);
    add(b, 8);
  }
};

uint64_t sum_of(const uint8_t* p, size_t n) {
  Checksum c;
  c.add(p, n);
  return c.value;
}

// The pieces of a range: its parts in each 512-byte block of the file, so
// that a write torn where a disk tears it (at a multiple of 512 bytes in the
// file) leaves each piece old or new, wherever the range begins.
uint32_t piece_count(uint64_t offset, uint32_t n) {
  if (n == 0) return 0;
  return static_cast<uint32_t>((offset + n - 1) / kPiece - offset / kPiece + 1);
}

bool all_zeros(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// Checksums of the pieces of the range [offset, offset + n) of which `got`
// bytes are at p; what lies past them (past the end of the image) counts as
// zeros, and a piece of zeros counts as one wholly past the end: a disk
// image whose file grows reads as zeros past its end, and the file may
// reach further meanwhile (data written further on, a size that a power cut
// kept or lost).
std::vector<uint64_t> piece_sums(uint64_t offset, const uint8_t* p, size_t got, uint32_t n) {
  std::vector<uint64_t> sums(piece_count(offset, n), kAbsent);
  std::vector<uint8_t> piece;
  size_t at = 0;
  for (size_t i = 0; i < sums.size(); ++i) {
    size_t bytes = std::min(kPiece - static_cast<size_t>((offset + at) % kPiece), static_cast<size_t>(n) - at);
    size_t there = at < got ? std::min(bytes, got - at) : 0;
    piece.assign(bytes, 0);
    if (there) std::memcpy(piece.data(), p + at, there);
    if (!all_zeros(piece.data(), bytes)) sums[i] = sum_of(piece.data(), bytes);
    at += bytes;
  }
  return sums;
}

// The pieces of what the image holds now in a range.
int image_pieces(const ImageHost* image, uint64_t offset, uint32_t n, std::vector<uint64_t>* out) {
  std::vector<uint8_t> bytes(n);
  size_t got = 0;
  if (int err = image->file.read_at(offset, bytes.data(), n, &got)) return err;
  *out = piece_sums(offset, bytes.data(), got, n);
  return 0;
}

// Whether each piece holds the old bytes or the new ones.
bool pieces_agree(const std::vector<uint64_t>& now, const std::vector<uint64_t>& old,
                  const std::vector<uint64_t>& fresh) {
  if (now.size() != old.size() || now.size() != fresh.size()) return false;
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i] != old[i] && now[i] != fresh[i]) return false;
  }
  return true;
}

void make_header(uint8_t* h, uint64_t image_size, uint64_t salt) {
  std::memset(h, 0, kHeaderSize);
  std::memcpy(h, kMagic, sizeof kMagic);
  put32(h + 16, kVersion);
  put64(h + 24, image_size);
  put64(h + 32, salt);
  put64(h + 40, sum_of(h, 40));
}

// A salt of its own for each generation of a journal (so that frames left
// over from an earlier one never pass for this one's): a seed from the
// system once, then splitmix64 steps.
uint64_t new_salt() {
  static uint64_t state = [] {
    std::random_device random;
    return static_cast<uint64_t>(random()) << 32 ^ random();
  }();
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// What a journal file's first bytes say about it.
enum class Head { kEmpty, kValid, kForeign };

Head read_head(const uint8_t* h, size_t n, uint64_t* image_size, uint64_t* chain) {
  bool zeros = true;
  for (size_t i = 0; i < n; ++i) zeros = zeros && h[i] == 0;
  if (zeros) return Head::kEmpty;  // its size reached the disk, its data did not
  size_t magic = n < sizeof kMagic ? n : sizeof kMagic;
  if (std::memcmp(h, kMagic, magic) != 0) return Head::kForeign;
  if (n < kHeaderSize || get64(h + 40) != sum_of(h, 40) || get32(h + 16) != kVersion) return Head::kEmpty;
  *image_size = get64(h + 24);
  *chain = get64(h + 40);
  return Head::kValid;
}

// A range that a journal left, as the next opener puts it back.
struct Redo {
  uint64_t at;
  uint32_t length;
  std::vector<uint64_t> old;
};

// What transactions of a journal changed, by offset in the image.
using Changes = std::map<uint64_t, Redo>;

// One frame as the next opener reads it.
struct FrameRead {
  uint32_t kind = 0;
  uint32_t length = 0;
  uint64_t transaction = 0;
  uint64_t offset = 0;
  uint32_t pieces = 0;
  uint64_t data_at = 0;  // of the new bytes (sector) or of the fresh ranges (commit)
  std::vector<uint8_t> data;  // everything after the frame's header
};

// Reads the frame at `at` when it is whole and follows `*chain`.
bool read_frame(const HostFile& journal, uint64_t at, uint64_t* chain, FrameRead* f) {
  uint8_t h[kFrameHeader];
  size_t got = 0;
  if (journal.read_at(at, h, sizeof h, &got) != 0 || got < sizeof h) return false;
  f->kind = get32(h);
  f->length = get32(h + 4);
  f->transaction = get64(h + 8);
  f->offset = get64(h + 16);
  f->pieces = get32(h + 24);
  bool sector = f->kind == kSectorFrame && f->length >= 1 && f->length <= kMaxRange && f->pieces == piece_count(f->offset, f->length);
  bool commit = f->kind == kCommitFrame && f->pieces == 0 && f->offset <= kMaxFreshEntries &&
                f->length == f->offset * kFreshEntry;
  if (!sector && !commit) return false;
  size_t extra = sector ? f->pieces * 8u : 0;
  f->data.resize(extra + f->length);
  if (journal.read_at(at + sizeof h, f->data.data(), f->data.size(), &got) != 0 || got < f->data.size()) return false;
  Checksum c;
  c.add64(*chain);
  c.add(h, 32);
  c.add(f->data.data(), f->data.size());
  if (c.value != get64(h + 32)) return false;
  *chain = c.value;
  f->data_at = at + sizeof h + extra;
  return true;
}

// Whether a fresh range still holds the bytes a commit counted on.
bool fresh_range_holds(const ImageHost* image, uint64_t offset, uint64_t length, uint64_t sum) {
  if (length > kMaxRange) return false;
  std::vector<uint8_t> bytes(length);
  size_t got = 0;
  return image->file.read_at(offset, bytes.data(), bytes.size(), &got) == 0 && got == length &&
         sum_of(bytes.data(), bytes.size()) == sum;
}

void take(Changes* into, uint64_t offset, const Redo& r) {
  auto [it, made] = into->emplace(offset, r);
  if (!made) it->second.at = r.at;  // the old bytes stay those of the first frame
}

// The newest checksum that a commit gave a fresh range: an earlier one was
// of bytes that the program wrote again before any commit pointed at them.
struct FreshCheck {
  size_t commit;
  uint64_t length;
  uint64_t sum;
};

// The committed ranges of a journal: up to the first frame that is not
// whole, and before the first commit whose fresh data is not on the disk.
Changes committed_ranges(const HostFile& journal, uint64_t chain, const ImageHost* image) {
  std::vector<Changes> commits;
  std::map<uint64_t, FreshCheck> fresh;
  Changes open;  // of the transaction being read
  uint64_t transaction = 0;
  FrameRead f;
  for (uint64_t at = kHeaderSize; read_frame(journal, at, &chain, &f);) {
    at = f.data_at + f.length;
    if (f.transaction != transaction) open.clear();  // one that never committed
    transaction = f.transaction;
    if (f.kind == kSectorFrame) {
      Redo r{f.data_at, f.length, std::vector<uint64_t>(f.pieces)};
      for (uint32_t i = 0; i < f.pieces; ++i) r.old[i] = get64(&f.data[i * 8]);
      take(&open, f.offset, r);
      continue;
    }
    for (size_t i = 0; i + kFreshEntry <= f.data.size(); i += kFreshEntry) {
      fresh[get64(&f.data[i])] = FreshCheck{commits.size(), get64(&f.data[i + 8]), get64(&f.data[i + 16])};
    }
    commits.push_back(std::move(open));
    open.clear();
  }
  size_t whole = commits.size();
  for (const auto& [offset, check] : fresh) {
    if (check.commit < whole && !fresh_range_holds(image, offset, check.length, check.sum)) whole = check.commit;
  }
  Changes done;
  for (size_t i = 0; i < whole; ++i) {
    for (const auto& [offset, r] : commits[i]) take(&done, offset, r);
  }
  return done;
}

// The new bytes of a range, read from the journal.
int journal_bytes(const HostFile& journal, uint64_t at, uint32_t length, std::vector<uint8_t>* out) {
  out->resize(length);
  size_t got = 0;
  if (int err = journal.read_at(at, out->data(), length, &got)) return err;
  return got < length ? EIO : 0;
}

// Whether every range still holds its old bytes or its new ones, 512 bytes at a time.
bool ranges_agree(const HostFile& journal, const ImageHost* image, const Changes& ranges,
                  uint64_t* first_off) {
  std::vector<uint8_t> bytes;
  std::vector<uint64_t> now;
  for (const auto& [offset, r] : ranges) {
    if (journal_bytes(journal, r.at, r.length, &bytes) != 0 || image_pieces(image, offset, r.length, &now) != 0 ||
        !pieces_agree(now, r.old, piece_sums(offset, bytes.data(), bytes.size(), r.length))) {
      *first_off = offset;
      return false;
    }
  }
  return true;
}

int write_ranges(const HostFile& journal, ImageHost* image, const Changes& ranges) {
  std::vector<uint8_t> bytes;
  for (const auto& [offset, r] : ranges) {
    if (int err = journal_bytes(journal, r.at, r.length, &bytes)) return err;
    if (int err = image->file.write_at(offset, bytes.data(), bytes.size())) return err;
  }
  return image->file.sync();
}

std::string error_text(int err) { return std::strerror(err); }

std::string changed_message(const ImageHost* image, uint64_t offset) {
  return image->path + ": changed by another program (at byte " + std::to_string(offset) +
         ") since an interrupted change was kept in " + image->journal_path +
         "; that change is not put back (move the journal away to use the image as it is)";
}

}  // namespace

// --- the journal of a running program ------------------------------------------

const Journal::Held* Journal::find(uint64_t offset) const {
  if (auto t = txn_.find(offset); t != txn_.end()) return &t->second;
  if (auto c = held_.find(offset); c != held_.end()) return &c->second;
  return nullptr;
}

int Journal::read(uint64_t offset, uint8_t* out, uint32_t n, bool* found) {
  *found = false;
  const Held* h = find(offset);
  if (!h || h->length != n) return 0;
  size_t got = 0;
  if (int err = file_.read_at(h->at, out, n, &got)) return err;
  if (got < n) return EIO;
  *found = true;
  return 0;
}

void Journal::stage(uint64_t offset, const uint8_t* data, uint32_t n, const uint8_t* old) {
  Staged s{offset, std::vector<uint8_t>(data, data + n), {}};
  if (const Held* known = find(offset)) {
    s.old = known->old;
  } else if (old) {
    s.old = piece_sums(offset, old, n, n);
  } else if (image_pieces(image_, offset, n, &s.old) != 0) {
    s.old.assign(piece_count(offset, n), kAbsent);
  }
  staged_.push_back(std::move(s));
}

void Journal::note_fresh(uint64_t offset, const uint8_t* data, size_t n, uint32_t unit) {
  for (size_t i = 0; i + unit <= n; i += unit) fresh_[offset + i] = Fresh{unit, sum_of(data + i, unit)};
  fresh_unflushed_ = true;
}

int Journal::open_file() {
  if (file_.is_open() && host_path_is(image_->journal_path, file_)) return 0;
  named_ = false;
  end_ = 0;
  return file_.create(image_->journal_path);
}

void Journal::put_frame(std::vector<uint8_t>& out, uint32_t kind, uint64_t offset, uint32_t pieces,
                        const uint8_t* data, size_t n, const std::vector<uint64_t>* old, uint64_t* chain) {
  size_t at = out.size();
  size_t extra = old ? old->size() * 8 : 0;
  out.resize(at + kFrameHeader + extra + n);
  uint8_t* h = out.data() + at;
  put32(h, kind);
  put32(h + 4, static_cast<uint32_t>(n));
  put64(h + 8, transaction_);
  put64(h + 16, offset);
  put32(h + 24, pieces);
  put32(h + 28, 0);
  for (size_t i = 0; i < extra / 8; ++i) put64(h + kFrameHeader + i * 8, (*old)[i]);
  if (n > 0) std::memcpy(h + kFrameHeader + extra, data, n);
  Checksum c;
  c.add64(*chain);
  c.add(h, 32);
  c.add(h + kFrameHeader, extra + n);
  put64(h + 32, c.value);
  *chain = c.value;
}

// Writes the staged frames, and a commit record when `commit` is set, at
// the end of the journal; their places go into `into`.
int Journal::append(std::vector<uint8_t>& out, std::map<uint64_t, Held>* into) {
  if (int err = open_file()) return err;
  uint64_t chain = chain_;
  uint64_t salt = salt_;
  if (end_ == 0) {  // a new generation: a header of its own
    salt = new_salt();
    out.resize(kHeaderSize);
    make_header(out.data(), image_->size, salt);
    chain = get64(out.data() + 40);
  }
  std::vector<std::pair<uint64_t, Held>> places;
  for (Staged& s : staged_) {
    size_t at = out.size() + kFrameHeader + s.old.size() * 8;
    places.push_back({s.offset, Held{end_ + at, static_cast<uint32_t>(s.data.size()), s.old}});
    put_frame(out, kSectorFrame, s.offset, static_cast<uint32_t>(s.old.size()), s.data.data(), s.data.size(), &s.old,
              &chain);
  }
  if (into == &held_) {  // the commit record
    std::vector<uint8_t> record(fresh_.size() * kFreshEntry);
    size_t i = 0;
    for (const auto& [offset, fresh] : fresh_) {
      put64(&record[i], offset);
      put64(&record[i + 8], fresh.length);
      put64(&record[i + 16], fresh.sum);
      i += kFreshEntry;
    }
    put_frame(out, kCommitFrame, fresh_.size(), 0, record.data(), record.size(), nullptr, &chain);
  }
  if (int err = file_.write_at(end_, out.data(), out.size())) return err;
  end_ += out.size();
  chain_ = chain;
  salt_ = salt;
  staged_.clear();
  for (auto& [offset, held] : places) (*into)[offset] = std::move(held);
  return 0;
}

int Journal::spill() {
  if (staged_.empty()) return 0;
  std::vector<uint8_t> out;
  return append(out, &txn_);
}

int Journal::commit() {
  std::vector<uint8_t> out;
  int err = append(out, &held_);
  if (err != 0) {
    abort();
    return err;
  }
  for (auto& [offset, held] : txn_) held_.try_emplace(offset, std::move(held));
  txn_.clear();
  fresh_.clear();
  ++transaction_;
  return 0;
}

void Journal::abort() {
  staged_.clear();
  txn_.clear();
  ++transaction_;  // its frames in the file never pass for a later transaction's
}

bool Journal::image_agrees(std::string* why) {
  Changes ranges;
  for (const auto& [offset, h] : held_) ranges.emplace(offset, Redo{h.at, h.length, h.old});
  uint64_t where = 0;
  if (ranges_agree(file_, image_, ranges, &where)) return true;
  *why = changed_message(image_, where);
  refused_ = true;
  return false;
}

int Journal::write_into_image() {
  Changes ranges;
  for (const auto& [offset, h] : held_) ranges.emplace(offset, Redo{h.at, h.length, h.old});
  return write_ranges(file_, image_, ranges);
}

int Journal::checkpoint() {
  if (refused_) return kChangedByAnother;
  if (!staged_.empty() || !txn_.empty()) return EBUSY;  // in the middle of a transaction
  if (held_.empty()) {
    if (end_ > 0 && file_.truncate(0) == 0) end_ = 0;  // only frames that never committed
    return 0;
  }
  std::string why;
  if (!image_agrees(&why)) return kChangedByAnother;
  if (fresh_unflushed_) {
    if (int err = image_->file.sync()) return err;
  }
  if (int err = file_.sync()) return err;
  if (!named_) {
    if (int err = sync_directory_of(image_->journal_path)) return err;
    named_ = true;
  }
  if (int err = write_into_image()) return err;
  if (int err = file_.truncate(0)) return err;
  if (int err = file_.sync()) return err;
  held_.clear();
  end_ = 0;
  fresh_unflushed_ = false;
  ++checkpoints_;
  note_own_writes(image_);
  return 0;
}

void Journal::close() {
  if (!file_.is_open()) return;
  if (checkpoint() == 0) {
    file_.close();
    remove_host_file(image_->journal_path);
  } else {
    file_.close();  // the next opener puts it back, or says why it cannot
  }
  staged_.clear();
  txn_.clear();
  held_.clear();
  fresh_.clear();
  end_ = 0;
}

// --- what the next opener does -------------------------------------------------

Recovery recover_journal(ImageHost* image, std::string* message) {
  const std::string& path = image->journal_path;
  bool regular = true;
  if (!host_path_exists(path, &regular)) return Recovery::kNone;
  if (!regular) {
    *message = path + ": this is not a regular file but it is in the place of the journal of " + image->path +
               "; move it away";
    return Recovery::kForeign;
  }
  HostFile journal;
  if (int err = journal.open_existing(path, image->file_writable)) {
    *message = path + ": the journal of " + image->path + " cannot be read: " + error_text(err);
    return Recovery::kFailed;
  }
  uint8_t h[kHeaderSize];
  size_t got;
  if (int err = journal.read_at(0, h, sizeof h, &got)) {
    *message = path + ": the journal of " + image->path + " cannot be read: " + error_text(err);
    return Recovery::kFailed;
  }
  uint64_t image_size = 0;
  uint64_t chain = 0;
  Head head = read_head(h, got, &image_size, &chain);
  Changes ranges;
  if (head == Head::kValid) ranges = committed_ranges(journal, chain, image);
  if (head == Head::kForeign || (!ranges.empty() && image_size > image->size)) {
    *message = path + ": this file is in the place of the journal of " + image->path +
               " but is not its journal; move it away";
    return Recovery::kForeign;
  }
  if (!ranges.empty()) {
    if (!image->file_writable) {
      *message = image->path +
                 ": a change to it was interrupted and cannot be put back while the image is read-only (" + path + ")";
      return Recovery::kCannotRollBack;
    }
    uint64_t where = 0;
    if (!ranges_agree(journal, image, ranges, &where)) {
      *message = changed_message(image, where);
      return Recovery::kChanged;
    }
    int err = write_ranges(journal, image, ranges);
    if (err == 0) err = journal.truncate(0);  // emptied on the disk before its name goes
    if (err == 0) err = journal.sync();
    if (err != 0) {
      *message = image->path + ": an interrupted change cannot be put back: " + error_text(err);
      return Recovery::kFailed;
    }
  }
  journal.close();
  // A journal that holds nothing harms nothing; a read-only image keeps it.
  if (!image->file_writable) return Recovery::kNone;
  if (int err = remove_host_file(path)) {
    *message = path + ": the journal of " + image->path + " cannot be removed: " + error_text(err);
    return Recovery::kFailed;
  }
  note_own_writes(image);
  image->size = image->seen.size;
  return ranges.empty() ? Recovery::kNone : Recovery::kRolledBack;
}

}  // namespace platform::image
