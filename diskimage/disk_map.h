// Where the bytes of a disk lie in its image file. A disk is its sectors in
// LBA order (cylinder, head, sector id); the volume and partition code
// address it by byte offsets from its start, and a map turns them into
// pieces of the file.
//
// Two kinds of map:
// - LinearMap: the disk is one run of the file (bare volumes, FDI, HDI,
//   NHD, raw disks, HDD, THD), disk offset = file offset. HDD and THD
//   files may end before their disk does: what lies past the end reads as
//   zeros, and a write there makes the file longer (it "grows").
// - FloppyMap (floppy_map.h): each sector of a floppy lies where its
//   container's header or track table says (D88, NFD, FDD, DIM).
//
// A piece that the disk has no sector for (a track that is not there, a
// sector of another size than the volume's, an id out of range) makes the
// whole range unmapped: a read or write fault, never a write elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::image {

// A run of a disk's bytes in the file: `bytes` bytes at file offset `at`,
// or, when not stored, bytes that are all `fill` and lie nowhere yet.
struct Piece {
  uint64_t at = 0;
  uint32_t bytes = 0;
  bool stored = true;
  uint8_t fill = 0;
};

// Header bytes that giving a sector its place changes (FDD's map entries).
struct HeaderWrite {
  uint64_t at = 0;
  std::vector<uint8_t> bytes;
};

class DiskMap {
 public:
  virtual ~DiskMap() = default;

  // The pieces of disk bytes [offset, offset + n), in order, appended to
  // `out`; false when some of them lie on no sector of the disk.
  virtual bool pieces(uint64_t offset, uint64_t n, std::vector<Piece>* out) const = 0;

  // Whether some sectors are stored nowhere until they are written (FDD).
  virtual bool places_sectors() const { return false; }
  // Gives every piece of [offset, offset + n) that is stored nowhere a
  // place at *file_end (which moves on past it), adding the header bytes
  // that this changes to `header`. False when they cannot have one.
  virtual bool place(uint64_t offset, uint64_t n, uint64_t* file_end, std::vector<HeaderWrite>* header);
  // The end of a transaction: the places given since the last end are
  // kept, or (keep false) taken back.
  virtual void end_transaction(bool keep);

  // Past the file's end the disk reads as zeros, and writing there makes
  // the file longer (HDD, THD). Otherwise a file cut short is a read fault.
  bool grows = false;
  // The container says the disk is write-protected (D88, NFD).
  bool write_protected = false;
  // Where the disk starts in the file: tells apart the disks of one file.
  uint64_t base = 0;
};

// A disk that is one run of its file.
class LinearMap final : public DiskMap {
 public:
  bool pieces(uint64_t offset, uint64_t n, std::vector<Piece>* out) const override;
};

}  // namespace platform::image
