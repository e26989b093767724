// The rollback journal of an image file: before any byte of the image
// changes in a transaction, the old bytes are written to "<image>.journal"
// beside it and flushed; once the image itself is flushed the journal is
// done with: its header is overwritten with an empty one, so that it holds
// nothing to roll back, and the file itself is removed when the image is
// let go (closed, or suspended for another program). Keeping the file while
// the image is open spares each transaction a create, a flush of the
// directory and a removal, which cost more than the rest of a save. A
// journal found when an image is opened (its writer was killed, or the
// machine stopped) is rolled back: the old bytes go back into the image,
// which is then as it was before the interrupted transaction; an empty or
// torn one is removed.
//
// Layout, little-endian: a 48-byte header, then records.
//   header  "ZORVA journal" padded with NULs to 16 bytes, uint32 version (1),
//           uint32 0, uint64 image size, uint64 nonce, uint64 checksum of
//           bytes 0-39
//   record  uint64 offset in the image, uint32 length (1-65536), uint32 0,
//           uint64 checksum of nonce, offset, length and data; the data
// Records are applied in order up to the first that is incomplete or whose
// checksum fails: such a record was never flushed, so the image bytes it
// stands for were never touched. An image that has grown past the size in
// the header (a disk image whose file grows as sectors are written) is cut
// back to it. A file in the journal's place that does
// not begin like a journal is not ours and is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diskimage/image_host.h"

namespace platform::image {

class Journal {
 public:
  explicit Journal(ImageHost* image) : image_(image) {}
  ~Journal() { close(); }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Records the old bytes of an image range (kept in memory until flush).
  void add(uint64_t offset, const uint8_t* old, uint32_t n);
  // Writes the records kept so far and flushes them (creating the journal
  // and flushing its directory when it is not there). 0 or the host errno.
  int flush();
  // Puts every flushed record back into the image, flushes the image and
  // empties the journal. 0 or the host errno (the journal then stays whole
  // for the next opener).
  int roll_back();
  // Ends a transaction once the image is flushed (or one that wrote nothing
  // to it): the journal is emptied.
  void finish();
  // Closes the journal and removes it when it holds nothing (between transactions).
  void close();
  // The image's size when the current transaction began (its size now
  // between transactions). What lies past it has no old bytes: a roll-back
  // cuts the image back to this size.
  uint64_t old_size() const { return live_ || !pending_.empty() ? old_size_ : image_->size; }

 private:
  ImageHost* image_;
  std::vector<uint8_t> pending_;  // records not yet written
  uint64_t nonce_ = 0;
  uint64_t written_ = 0;          // bytes of the current transaction in the file
  uint64_t old_size_ = 0;         // the image's size in the header
  bool live_ = false;             // the file holds records of the current transaction
  HostFile file_;
};

enum class Recovery {
  kNone,            // no journal, or one that never got as far as the image
  kRolledBack,
  kCannotRollBack,  // the image may not be written
  kForeign,         // a file in the journal's place that is not this image's journal
  kFailed,          // a host error
};

// Looks for a journal beside the image and rolls it back. Every result but
// kNone and kRolledBack fills `message`, naming the files.
Recovery recover_journal(ImageHost* image, std::string* message);

}  // namespace platform::image
