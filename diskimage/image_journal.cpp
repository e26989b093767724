// The rollback journal: records written and flushed before the image
// changes, rolled back by the next opener, removed after the image is flushed.
#include "diskimage/image_journal.h"

#include <cerrno>
#include <cstring>
#include <random>

#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr char kMagic[16] = "ZORVA journal";
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 48;
constexpr size_t kRecordHeader = 24;
constexpr uint32_t kMaxRecord = 65536;

// FNV-1a, 64 bits: enough to tell a record that was flushed from a torn one.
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

uint64_t record_checksum(uint64_t nonce, uint64_t offset, uint32_t length, const uint8_t* data) {
  Checksum c;
  c.add64(nonce);
  c.add64(offset);
  c.add64(length);
  c.add(data, length);
  return c.value;
}

void make_header(uint8_t* h, uint64_t image_size, uint64_t nonce) {
  std::memset(h, 0, kHeaderSize);
  std::memcpy(h, kMagic, sizeof kMagic);
  put32(h + 16, kVersion);
  put64(h + 24, image_size);
  put64(h + 32, nonce);
  Checksum c;
  c.add(h, 40);
  put64(h + 40, c.value);
}

// A number of its own for each journal (so that records left over from an
// earlier one never pass for this one's): a seed from the system once,
// then splitmix64 steps.
uint64_t new_nonce() {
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
enum class Head { kTorn, kValid, kForeign };

Head read_head(const uint8_t* h, size_t n, uint64_t* image_size, uint64_t* nonce) {
  size_t magic = n < sizeof kMagic ? n : sizeof kMagic;
  if (std::memcmp(h, kMagic, magic) != 0) return Head::kForeign;
  if (n < kHeaderSize) return Head::kTorn;
  Checksum c;
  c.add(h, 40);
  if (get64(h + 40) != c.value || get32(h + 16) != kVersion) return Head::kTorn;
  *image_size = get64(h + 24);
  *nonce = get64(h + 32);
  return Head::kValid;
}

// Applies the valid records of a journal file to the image, then flushes it.
int apply_records(const HostFile& journal, uint64_t nonce, ImageHost* image) {
  std::vector<uint8_t> data;
  uint64_t at = kHeaderSize;
  for (;;) {
    uint8_t r[kRecordHeader];
    size_t got;
    if (int err = journal.read_at(at, r, sizeof r, &got)) return err;
    if (got < sizeof r) break;
    uint64_t offset = get64(r);
    uint32_t length = get32(r + 8);
    if (length == 0 || length > kMaxRecord || offset > image->size || image->size - offset < length) break;
    data.resize(length);
    if (int err = journal.read_at(at + sizeof r, data.data(), length, &got)) return err;
    if (got < length || record_checksum(nonce, offset, length, data.data()) != get64(r + 16)) break;
    if (int err = image->file.write_at(offset, data.data(), length)) return err;
    at += sizeof r + length;
  }
  return image->file.sync();
}

// Cuts an image that grew during the transaction back to its old size.
int cut_to(ImageHost* image, uint64_t old_size) {
  if (image->size <= old_size) return 0;
  if (int err = image->file.truncate(old_size)) return err;
  image->size = old_size;
  return image->file.sync();
}

std::string error_text(int err) { return std::strerror(err); }

}  // namespace

void Journal::add(uint64_t offset, const uint8_t* old, uint32_t n) {
  if (!live_ && pending_.empty()) {
    nonce_ = new_nonce();
    old_size_ = image_->size;
    pending_.resize(kHeaderSize);
    make_header(pending_.data(), old_size_, nonce_);
  }
  size_t at = pending_.size();
  pending_.resize(at + kRecordHeader + n);
  uint8_t* r = pending_.data() + at;
  put64(r, offset);
  put32(r + 8, n);
  put32(r + 12, 0);
  put64(r + 16, record_checksum(nonce_, offset, n, old));
  std::memcpy(r + kRecordHeader, old, n);
}


int Journal::flush() {
  if (pending_.empty()) return 0;
  bool made = false;
  if (!live_ && (!file_.is_open() || !host_path_is(image_->journal_path, file_))) {
    if (int err = file_.create(image_->journal_path)) {
      pending_.clear();
      return err;
    }
    made = true;
  }
  int err = file_.write_at(written_, pending_.data(), pending_.size());
  written_ += pending_.size();  // a failed write may have put part of it there
  live_ = true;
  pending_.clear();
  if (err == 0) err = file_.sync();
  if (err == 0 && made) err = sync_directory_of(image_->journal_path);
  return err;
}

int Journal::roll_back() {
  pending_.clear();
  if (!live_) return 0;
  if (int err = apply_records(file_, nonce_, image_)) return err;
  if (int err = cut_to(image_, old_size_)) return err;
  finish();
  return 0;
}

void Journal::finish() {
  pending_.clear();
  if (!live_) return;
  live_ = false;
  written_ = 0;
  uint8_t empty[kHeaderSize] = {};
  std::memcpy(empty, kMagic, sizeof kMagic);
  if (file_.write_at(0, empty, sizeof empty) != 0) {  // then the journal goes altogether
    file_.close();
    remove_host_file(image_->journal_path);
  }
}

void Journal::close() {
  if (!file_.is_open()) return;
  file_.close();
  if (!live_) remove_host_file(image_->journal_path);
}

Recovery recover_journal(ImageHost* image, std::string* message) {
  const std::string& path = image->journal_path;
  if (!host_path_exists(path)) return Recovery::kNone;
  HostFile journal;
  if (int err = journal.open_existing(path, false)) {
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
  uint64_t nonce = 0;
  Head head = read_head(h, got, &image_size, &nonce);
  if (head == Head::kForeign || (head == Head::kValid && image_size > image->size)) {
    *message = path + ": this file is in the place of the journal of " + image->path +
               " but is not its journal; move it away";
    return Recovery::kForeign;
  }
  if (head == Head::kValid && !image->writable) {
    *message = image->path + ": a change to it was interrupted and cannot be rolled back while the image is read-only (" +
               path + ")";
    return Recovery::kCannotRollBack;
  }
  if (head == Head::kValid) {
    int err = apply_records(journal, nonce, image);
    if (err == 0) err = cut_to(image, image_size);
    if (err) {
      *message = image->path + ": an interrupted change cannot be rolled back: " + error_text(err);
      return Recovery::kFailed;
    }
  }
  journal.close();
  // A torn journal was never flushed whole: the image was not touched. A
  // read-only image cannot lose it, and it harms nothing.
  if (!image->writable) return Recovery::kNone;
  if (int err = remove_host_file(path)) {
    *message = path + ": the journal of " + image->path + " cannot be removed: " + error_text(err);
    return Recovery::kFailed;
  }
  return head == Head::kValid ? Recovery::kRolledBack : Recovery::kNone;
}

}  // namespace platform::image
