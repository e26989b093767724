// Reads, writes and journal records of a disk's bytes through its map.
#include "diskimage/disk_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/image_journal.h"

namespace platform::image {

void DiskIo::begin_call() {
  if (in_call_) return;
  in_call_ = true;
  size_at_call_ = image_->size;
  header_at_call_ = header_.size();
  placed_end_ = image_->size;
}

int DiskIo::read(uint64_t at, void* out, size_t n) {
  pieces_.clear();
  if (!map_->pieces(at, n, &pieces_)) return dos::kReadFault;
  uint8_t* p = static_cast<uint8_t*>(out);
  for (const Piece& piece : pieces_) {
    if (!piece.stored) {
      std::memset(p, piece.fill, piece.bytes);
    } else {
      size_t got = 0;
      if (image_->file.read_at(piece.at, p, piece.bytes, &got) != 0) return dos::kReadFault;
      if (got < piece.bytes) {
        if (!map_->grows) return dos::kReadFault;  // a file cut short
        std::memset(p + got, 0, piece.bytes - got);
      }
    }
    p += piece.bytes;
  }
  return 0;
}

int DiskIo::place(uint64_t at, size_t n) {
  begin_call();
  placed_end_ = std::max(placed_end_, image_->size);
  return map_->place(at, n, &placed_end_, &header_) ? 0 : dos::kWriteFault;
}

int DiskIo::write(uint64_t at, const void* in, size_t n) {
  begin_call();
  pieces_.clear();
  if (!map_->pieces(at, n, &pieces_)) return EIO;
  const uint8_t* p = static_cast<const uint8_t*>(in);
  for (const Piece& piece : pieces_) {
    uint64_t end = piece.at + piece.bytes;
    bool may_grow = map_->grows || map_->places_sectors();
    if (!piece.stored || (end > image_->size && !may_grow)) return EIO;
    if (int err = image_->file.write_at(piece.at, p, piece.bytes)) return err;
    if (end > image_->size) image_->size = end;
    p += piece.bytes;
  }
  return 0;
}

int DiskIo::journal_old(uint64_t at, size_t n) {
  pieces_.clear();
  if (!map_->pieces(at, n, &pieces_)) return dos::kReadFault;
  uint64_t old_end = image_->journal->old_size();
  std::vector<uint8_t> old;
  for (const Piece& piece : pieces_) {
    if (!piece.stored || piece.at >= old_end) continue;  // nothing of it was in the file
    uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(piece.bytes, old_end - piece.at));
    old.resize(bytes);
    size_t got = 0;
    if (image_->file.read_at(piece.at, old.data(), bytes, &got) != 0 || got < bytes) return dos::kReadFault;
    image_->journal->add(piece.at, old.data(), bytes);
  }
  return 0;
}

int DiskIo::journal_header() {
  std::vector<uint8_t> old;
  for (const HeaderWrite& w : header_) {
    if (!journaled_.insert(w.at).second) continue;
    old.resize(w.bytes.size());
    size_t got = 0;
    if (image_->file.read_at(w.at, old.data(), old.size(), &got) != 0 || got < old.size()) return dos::kReadFault;
    image_->journal->add(w.at, old.data(), static_cast<uint32_t>(old.size()));
  }
  return 0;
}

int DiskIo::write_header() {
  for (const HeaderWrite& w : header_) {
    if (int err = image_->file.write_at(w.at, w.bytes.data(), w.bytes.size())) return err;
  }
  return 0;
}

void DiskIo::end_call(bool keep, bool committed) {
  if (!in_call_ && header_.empty()) return;
  if (committed) {
    header_.clear();
  } else if (!keep) {
    header_.resize(std::min(header_.size(), header_at_call_));
    if (image_->size > size_at_call_ && (map_->grows || map_->places_sectors())) {
      if (image_->file.truncate(size_at_call_) == 0) image_->size = size_at_call_;
    }
  }
  journaled_.clear();
  map_->end_transaction(keep);
  in_call_ = false;
}

}  // namespace platform::image
