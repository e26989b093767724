// A disk's bytes read and written through its map (disk_map.h) and the
// image's write-ahead journal (image_journal.h), and the header bytes that
// FDD's sectors change when they get their place.
//
// - Reads: each stored piece's newest bytes from the journal when it holds
//   them, else from the image; a piece stored nowhere is its fill byte;
//   past the end of a file that grows, zeros. Anything else missing is a
//   read fault.
// - Changes: a piece written for the first time gets its place first
//   (place()); the changed pieces go to the journal's transaction by their
//   places in the file (stage()), and a checkpoint later writes them there,
//   which is how an HDD or THD file grows, and how FDD's appended sectors
//   come to be. Past the file's end the journal finds nothing as a piece's
//   old bytes, which it takes to be the same as zeros (data written further
//   on may make the file reach there first). Fresh data goes straight to the image (write_fresh()),
//   never past the end of a file that does not grow, nor to a piece that
//   has no place.
// - Places: FDD's appended sectors are given places one after the other
//   past the file's end and the places already given; their map entries
//   wait as header bytes until a transaction stages them with its sectors
//   and commits. The places a call gives are taken back when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diskimage/disk_map.h"
#include "diskimage/image_host.h"

namespace platform::image {

class DiskIo {
 public:
  DiskIo(ImageHost* image, DiskMap* map) : image_(image), map_(map) {}
  DiskIo(const DiskIo&) = delete;
  DiskIo& operator=(const DiskIo&) = delete;

  // Disk bytes into `out`, the journal's first: 0, or kReadFault. With
  // `from_image`, whether any of them came from the image file.
  int read(uint64_t at, void* out, size_t n, bool* from_image = nullptr);
  // The same from the image file alone (what it holds now).
  int read_image(uint64_t at, void* out, size_t n);
  // Whether the journal holds the first piece of disk bytes at `at`.
  bool journal_holds(uint64_t at);

  // Whether writes need place() first.
  bool places_sectors() const { return map_->places_sectors(); }
  // Gives disk bytes their place in the file before they are written: 0, or kWriteFault.
  int place(uint64_t at, size_t n);
  // Disk bytes into the journal's current transaction, `old` (may be null)
  // what the image holds there: 0, or kWriteFault where they have no place.
  int stage(uint64_t at, const uint8_t* in, size_t n, const uint8_t* old);
  // The header bytes of places given and not yet committed, into the
  // journal's current transaction (with the sectors that use them).
  void stage_header();
  // Fresh data straight into the image: 0, or the host errno (EIO where
  // the bytes have no place, or lie past the end of a file that does not grow).
  int write_fresh(uint64_t at, const uint8_t* in, size_t n);
  // The end of a DOS call: the places it gave are kept (their header bytes
  // wait for a commit, or were committed with it) or taken back.
  void end_call(bool keep, bool committed);

 private:
  void begin_call();
  bool pieces(uint64_t at, size_t n) {
    pieces_.clear();
    return map_->pieces(at, n, &pieces_);
  }

  ImageHost* image_;
  DiskMap* map_;
  std::vector<Piece> pieces_;        // of the current read or write
  std::vector<HeaderWrite> header_;  // header bytes not yet committed
  bool in_call_ = false;
  size_t header_at_call_ = 0;        // header writes that earlier calls left
  uint64_t placed_end_ = 0;          // the end of the places given (past the file's end)
  uint64_t placed_at_call_ = 0;
};

}  // namespace platform::image
