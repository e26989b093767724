// Reads, journal stages and fresh writes of a disk's bytes through its map.
#include "diskimage/disk_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cp932/dos_codes.h"
#include "diskimage/image_journal.h"

namespace platform::image {

namespace {

// A stored piece from the image: false when the file is cut short there
// (zeros past its end for a map that grows, or whose sectors get places
// past it before they are written).
bool image_piece(const ImageHost& image, const DiskMap& map, const Piece& piece, uint8_t* out) {
  size_t got = 0;
  if (image.file.read_at(piece.at, out, piece.bytes, &got) != 0) return false;
  if (got == piece.bytes) return true;
  if (!map.grows && !map.places_sectors()) return false;
  // When 200 of a 512-byte piece's bytes could be read, the other 312 are cleared, so nothing left
  // over in the caller's buffer passes for disk data.
  std::memset(out + got, 0, piece.bytes - got);
  return true;
}

}  // namespace

void DiskIo::begin_call() {
  // The first place(), stage() or write_fresh() of a call takes the snapshot and later ones leave
  // it alone, so end_call() can go back to the state before the call's first change.
  if (in_call_) return;
  in_call_ = true;
  header_at_call_ = header_.size();
  placed_end_ = std::max(placed_end_, image_->size);
  placed_at_call_ = placed_end_;
}

int DiskIo::read(uint64_t at, void* out, size_t n, bool* from_image) {
  if (from_image) *from_image = false;
  if (!pieces(at, n)) return dos::kReadFault;
  uint8_t* p = static_cast<uint8_t*>(out);
  for (const Piece& piece : pieces_) {
    bool found = false;
    if (!piece.stored) {
      std::memset(p, piece.fill, piece.bytes);
    } else if (image_->journal->read(piece.at, p, piece.bytes, &found) != 0) {
      return dos::kReadFault;
    } else if (!found) {
      if (!image_piece(*image_, *map_, piece, p)) return dos::kReadFault;
      if (from_image) *from_image = true;
    }
    p += piece.bytes;
  }
  return 0;
}

int DiskIo::read_image(uint64_t at, void* out, size_t n) {
  if (!pieces(at, n)) return dos::kReadFault;
  uint8_t* p = static_cast<uint8_t*>(out);
  for (const Piece& piece : pieces_) {
    if (!piece.stored) {
      std::memset(p, piece.fill, piece.bytes);
    } else if (!image_piece(*image_, *map_, piece, p)) {
      return dos::kReadFault;
    }
    p += piece.bytes;
  }
  return 0;
}

bool DiskIo::journal_holds(uint64_t at) {
  return pieces(at, 1) && pieces_[0].stored && image_->journal->holds(pieces_[0].at);
}

int DiskIo::place(uint64_t at, size_t n) {
  begin_call();
  // begin_call() raises the end only once a call, but write_fresh() may have lengthened the file
  // since; a place below the new end would overlap those bytes.
  placed_end_ = std::max(placed_end_, image_->size);
  return map_->place(at, n, &placed_end_, &header_) ? 0 : dos::kWriteFault;
}

int DiskIo::stage(uint64_t at, const uint8_t* in, size_t n, const uint8_t* old) {
  begin_call();
  if (!pieces(at, n)) return dos::kWriteFault;
  size_t done = 0;
  for (const Piece& piece : pieces_) {
    // A range that meets a piece without a place fails here with its earlier pieces already
    // staged.
    if (!piece.stored) return dos::kWriteFault;
    image_->journal->stage(piece.at, in + done, piece.bytes, old ? old + done : nullptr);
    done += piece.bytes;
  }
  return 0;
}

void DiskIo::stage_header() {
  // The list is not emptied here: the entries wait until end_call() is told of a commit, so that
  // those of earlier calls can be staged again if this transaction fails.
  for (const HeaderWrite& w : header_) {
    image_->journal->stage(w.at, w.bytes.data(), static_cast<uint32_t>(w.bytes.size()), nullptr);
  }
}

int DiskIo::write_fresh(uint64_t at, const uint8_t* in, size_t n) {
  begin_call();
  if (!pieces(at, n)) return EIO;
  const uint8_t* p = in;
  bool may_grow = map_->grows || map_->places_sectors();
  for (const Piece& piece : pieces_) {
    uint64_t end = piece.at + piece.bytes;
    if (!piece.stored || (end > image_->size && !may_grow)) return EIO;
    if (int err = image_->file.write_at(piece.at, p, piece.bytes)) return err;
    image_->journal->note_fresh(piece.at, p, piece.bytes, piece.bytes);
    // The size moves at once because the check of the next piece and the next place() both read
    // it.
    if (end > image_->size) image_->size = end;
    p += piece.bytes;
  }
  return 0;
}

void DiskIo::end_call(bool keep, bool committed) {
  if (!in_call_) return;
  if (committed) {
    header_.clear();
  } else if (!keep) {
    // With 3 header writes left by earlier calls and 2 added by this one, the list is cut back to
    // 3; min() keeps resize() from adding empty writes to a shorter list.
    header_.resize(std::min(header_.size(), header_at_call_));
    placed_end_ = placed_at_call_;
  }
  map_->end_transaction(keep);
  in_call_ = false;
}

}  // namespace platform::image
