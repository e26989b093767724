// The write-ahead journal of an image file, "<image>.journal" beside it.
//
// A call's changed sectors are not written into the image: its commit
// appends them to the journal, with a commit record, in one write and
// without a flush. Reads find the newest bytes of a sector in the journal
// first. A checkpoint makes every committed change durable and puts it into
// the image: the image's fresh data and the journal are flushed, each
// sector's newest bytes are written into the image, the image is flushed,
// and the journal is cut to nothing and flushed. Checkpoints come when the
// journal grows past kCheckpointBytes, when the image is let go (closed, or
// suspended for another program), and when the program waits for the user
// (sync_images), so that what it reported as done is on the disk; a call
// costs no flush of its own.
//
// What a power cut may leave is safe without flushes in between because
// every frame carries a checksum chained from the one before it, seeded by
// the salt of the journal's header (new for each generation, from one
// checkpoint to the next): the next opener takes the frames up to the
// first one that is missing, torn or of another generation, and of them
// the transactions whose commit record it reached. A commit record also
// holds checksums of the fresh data that the transaction points at
// (written straight into free clusters of the image): a commit whose data
// did not reach the disk is not taken, nor any after it. So the image comes
// back as after some prefix of the committed calls, each whole.
//
// Fresh data stays good until the next checkpoint because clusters freed
// since the last checkpoint are not taken again before the next one
// (fat_table.h): the durable image may still point at them.
//
// Another program may write the image while the journal holds changes
// (emulators and mtools take no lock). Each sector's frame carries
// checksums of what the image held there before the journal took it, in
// pieces cut at each multiple of 512 bytes of the file (where a disk tears
// a write; the sectors of some containers do not begin there); a piece of
// zeros counts as one past the file's end, as a growing image reads there.
// A checkpoint or a redo first proves that every such piece still holds
// those bytes or the newest ones (a checkpoint torn at a sector boundary
// leaves a mix of the two), and otherwise writes nothing:
// kChangedByAnother, and the journal is kept for the user to decide.
//
// Layout, little-endian: a 48-byte header, then frames.
//   header  "ZORVA journal" padded with NULs to 16 bytes, uint32 version (2),
//           uint32 0, uint64 image size, uint64 salt, uint64 checksum of
//           bytes 0-39
//   frame   uint32 kind (1 sector, 2 commit), uint32 length, uint64
//           transaction, uint64 offset in the image (commit: count of fresh
//           ranges), uint32 pieces, uint32 0, uint64 checksum of the previous
//           frame's checksum (the header's for the first), bytes 0-31 and the
//           data; then the data:
//           sector: `pieces` uint64 checksums of the old bytes, then
//                   `length` new bytes
//           commit: per fresh sector uint64 offset, uint64 length, uint64
//                   checksum (length = 24 x count); a later commit's
//                   checksum of a sector stands for an earlier one's
// A file of zeros (its size reached the disk, its data did not) holds
// nothing. A file in the journal's place that does not begin like a
// journal, or that is not a regular file, is not ours and is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "diskimage/image_host.h"

namespace platform::image {

inline constexpr uint64_t kCheckpointBytes = 4 * 1024 * 1024;
// A checkpoint or a redo that found the image changed by another program.
inline constexpr int kChangedByAnother = -1;

class Journal {
 public:
  explicit Journal(ImageHost* image) : image_(image) {}
  ~Journal() { close(); }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The newest bytes of an image range that the journal holds; *found is
  // false when it holds none. 0 or the host errno.
  int read(uint64_t offset, uint8_t* out, uint32_t n, bool* found);
  bool holds(uint64_t offset) const { return find(offset) != nullptr; }

  // New bytes of an image range in the current transaction. `old` is what
  // the image holds there now; it is needed only when the journal does not
  // hold the range yet (holds() false), and may be null otherwise.
  void stage(uint64_t offset, const uint8_t* data, uint32_t n, const uint8_t* old);
  // Bytes written straight into the image that the next commit may point
  // at, in sectors of `unit` bytes (the newest bytes of a sector count).
  void note_fresh(uint64_t offset, const uint8_t* data, size_t n, uint32_t unit);
  // Writes what is staged ahead of the commit (when a call changes more than
  // the cache holds). 0 or the host errno.
  int spill();
  // Writes the staged frames and the commit record, without a flush. 0 or
  // the host errno (the transaction is then dropped).
  int commit();
  // Drops the current transaction.
  void abort();
  // Whether the current transaction has frames in the file already.
  bool spilled() const { return !txn_.empty(); }

  // Puts every committed change into the image, durably, and empties the
  // journal. 0, the host errno (the journal stays whole), or
  // kChangedByAnother (nothing written; every later checkpoint refuses too).
  int checkpoint();
  // Moves on with every checkpoint that emptied a journal.
  uint64_t checkpoints() const { return checkpoints_; }
  bool holds_changes() const { return !held_.empty(); }
  uint64_t bytes() const { return end_; }
  bool refused() const { return refused_; }
  // Whether the image still holds what the journal was based on (see
  // above): false (the reason in *why) when another program wrote it.
  bool image_agrees(std::string* why);
  // Checkpoints, then removes the empty file (the image let go).
  void close();

 private:
  struct Held {
    uint64_t at = 0;  // of the new bytes in the journal file
    uint32_t length = 0;
    std::vector<uint64_t> old;  // checksums of the image's pieces (its 512-byte blocks) before the journal took it
  };
  struct Staged {
    uint64_t offset;
    std::vector<uint8_t> data;
    std::vector<uint64_t> old;
  };
  struct Fresh {
    uint64_t length;
    uint64_t sum;
  };

  const Held* find(uint64_t offset) const;
  int open_file();
  int append(std::vector<uint8_t>& bytes, std::map<uint64_t, Held>* into);
  void put_frame(std::vector<uint8_t>& out, uint32_t kind, uint64_t offset, uint32_t pieces,
                 const uint8_t* data, size_t n, const std::vector<uint64_t>* old, uint64_t* chain);
  int write_into_image();

  ImageHost* image_;
  HostFile file_;
  bool named_ = false;         // its directory entry has been flushed
  uint64_t salt_ = 0;
  uint64_t chain_ = 0;         // checksum of the last frame written
  uint64_t end_ = 0;           // bytes of the file in use (0: no header yet)
  uint64_t transaction_ = 0;
  std::vector<Staged> staged_;
  std::map<uint64_t, Fresh> fresh_;  // by offset, since the last commit
  bool fresh_unflushed_ = false;
  std::map<uint64_t, Held> txn_;   // spilled by the current transaction
  std::map<uint64_t, Held> held_;  // committed since the last checkpoint
  uint64_t checkpoints_ = 0;
  bool refused_ = false;
};

enum class Recovery {
  kNone,            // no journal, or one that holds nothing
  kRolledBack,      // its committed changes were put into the image
  kCannotRollBack,  // the image may not be written
  kForeign,         // a file in the journal's place that is not this image's journal
  kChanged,         // another program wrote the image since the journal was left
  kFailed,          // a host error
};

// Looks for a journal beside the image and puts what it holds into the
// image. Every result but kNone and kRolledBack fills `message`, naming the
// files.
Recovery recover_journal(ImageHost* image, std::string* message);

}  // namespace platform::image
