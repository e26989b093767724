// A disk's bytes read and written through its map (disk_map.h), the old
// bytes of what a call overwrites put into the journal, and the header
// bytes that FDD's sectors change when they get their place.
//
// - Reads: stored pieces from the file; a piece stored nowhere is its fill
//   byte; past the end of a file that grows, zeros. Anything else missing
//   is a read fault.
// - Writes: a piece written for the first time gets its place first
//   (place()); a write never goes past the end of a file that does not
//   grow, nor to a piece that has no place.
// - The journal: only bytes that were in the file when the journal's
//   transaction began have old bytes to keep; what lies past that end is
//   taken away by the roll-back's cut of the file to its old size.
// - Calls: places given by a call that fails are taken back (with their
//   header bytes, and the file cut to the size it had when the call began);
//   header bytes of places that a call kept wait for the next commit, which
//   journals their old bytes and writes them with the call's sectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "diskimage/disk_map.h"
#include "diskimage/image_host.h"

namespace platform::image {

class DiskIo {
 public:
  DiskIo(ImageHost* image, DiskMap* map) : image_(image), map_(map) {}
  DiskIo(const DiskIo&) = delete;
  DiskIo& operator=(const DiskIo&) = delete;

  // Disk bytes into `out`: 0, or kReadFault.
  int read(uint64_t at, void* out, size_t n);
  // Whether writes need place() first.
  bool places_sectors() const { return map_->places_sectors(); }
  // Gives disk bytes their place in the file before they are written: 0, or kWriteFault.
  int place(uint64_t at, size_t n);
  // Writes disk bytes: 0, or the host errno (EIO where they have no place).
  int write(uint64_t at, const void* in, size_t n);

  // The old bytes of disk bytes [at, at + n) into the journal (flushed by
  // its next flush): 0, or kReadFault.
  int journal_old(uint64_t at, size_t n);
  // The header bytes waiting for a commit: their old bytes into the
  // journal; then, once it is flushed, the new ones into the file.
  int journal_header();
  int write_header();
  // The end of a DOS call: what it placed is kept (its header bytes wait
  // for the commit that wrote them, or the next one), or taken back.
  void end_call(bool keep, bool committed);

 private:
  void begin_call();

  ImageHost* image_;
  DiskMap* map_;
  std::vector<Piece> pieces_;          // of the current read or write
  std::vector<HeaderWrite> header_;    // header bytes not yet committed
  std::set<uint64_t> journaled_;       // header offsets whose old bytes the journal holds
  bool in_call_ = false;
  uint64_t size_at_call_ = 0;          // the file's size when the call began
  size_t header_at_call_ = 0;          // header writes that earlier calls left
  uint64_t placed_end_ = 0;            // the end of the places given (past the file's end)
};

}  // namespace platform::image
