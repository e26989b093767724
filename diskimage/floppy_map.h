// The sectors of a floppy image where its container keeps them, each known
// by its ids (C, H, R, N) in the track of its cylinder and head, and the
// grid by which DOS numbers them: logical sector s is sector id
// s % sectors + 1 of track s / sectors (cylinder = track / heads, head =
// track % heads), with the volume's sector size. The grid comes from the
// volume's BPB, or from the shape most of the tracks have.
//
// A logical sector is read and written only where the floppy has a sector
// of its ids whose size is the volume's sector size and that its container
// keeps readable; anything else (a missing or unformatted track, an id out
// of range, a sector of another size, one with an error status, data that
// lies outside the file's data area or over another sector's) is a fault.
// Sectors may come in any order within a track.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diskimage/disk_map.h"

namespace platform::image {

struct FloppySector {
  uint8_t c = 0, h = 0, r = 0, n = 0;
  uint64_t at = 0;       // its data in the file
  uint32_t bytes = 0;    // of data
  bool stored = true;    // false: it is wholly `fill` and lies nowhere (FDD)
  uint8_t fill = 0;
  bool fault = false;    // it cannot be read or written
  uint64_t entry_at = 0; // FDD: its entry in the header's map
};

struct FloppyTrack {
  std::vector<FloppySector> sectors;
};

// Sizes by size code: 128 << n for n up to 7; 0 (no size) beyond.
uint32_t sector_size_of_code(uint32_t n);

class FloppyMap final : public DiskMap {
 public:
  // Tracks by position: cylinder * 2 + head.
  std::vector<FloppyTrack> tracks;
  // FDD: sectors stored nowhere get their place at the end of the file.
  bool appends = false;
  std::string media;  // "2HD", "2DD", ... for the listing; "" when unknown
  std::string name;   // D88: the disk's name

  // Marks as faults the sectors whose data lies outside [data_start,
  // file_size) or over another sector's data.
  void check_data(uint64_t data_start, uint64_t file_size);

  // The grid: the shape most tracks have (sector count and the size of
  // their first sector, two heads when any track of head 1 is there).
  void use_usual_grid();
  // The grid a BPB gives; false (the grid unchanged) when it makes no sense.
  bool use_grid(uint32_t sector_bytes, uint32_t track_sectors, uint32_t heads);
  uint32_t sector_bytes() const { return sector_bytes_; }
  // The disk's size in the grid: every cylinder up to the last one there.
  uint64_t disk_bytes() const;

  bool pieces(uint64_t offset, uint64_t n, std::vector<Piece>* out) const override;
  bool places_sectors() const override { return appends; }
  bool place(uint64_t offset, uint64_t n, uint64_t* file_end, std::vector<HeaderWrite>* header) override;
  void end_transaction(bool keep) override;

 private:
  // The sector that logical sector `lba` is, or null.
  const FloppySector* find(uint64_t lba) const;
  FloppySector* find(uint64_t lba) { return const_cast<FloppySector*>(std::as_const(*this).find(lba)); }

  uint32_t sector_bytes_ = 0;
  uint32_t track_sectors_ = 0;
  uint32_t heads_ = 0;
  // Places given in the current transaction, to take back.
  struct Given {
    FloppySector* sector;
    FloppySector before;
  };
  std::vector<Given> given_;
};

}  // namespace platform::image
