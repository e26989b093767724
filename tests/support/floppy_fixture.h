// Floppy containers for the image tests, written (and read back) by our
// own small writer from the format facts alone, independent of the volume
// library's readers: D88, NFD r0 and r1, FDD and DIM. A volume file (its
// sectors in LBA order, as mkfs.fat makes it) goes in; the referees read
// the volume taken back out in LBA order (floppy_volume) with fsck.fat and
// mtools.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace image_test {

enum class FloppyKind { kD88, kNfd0, kNfd1, kFdd, kDim };
const char* floppy_kind_name(FloppyKind kind);  // "D88", "NFD r0", ...

struct FloppySpec {
  FloppyKind kind = FloppyKind::kD88;
  uint32_t cylinders = 77;
  uint32_t heads = 2;
  uint32_t sectors = 8;          // per track, ids 1 up
  uint32_t sector_bytes = 1024;
  bool write_protect = false;    // D88, NFD
  bool old_d88_header = false;   // D88: the 0x2A0-byte header of 160 tracks
  bool reversed = false;         // the sectors of each track stored from the highest id down
  bool fill_sectors = true;      // FDD: a sector of one byte value stored as that byte alone
  int dim_media = 1;             // DIM: the media type (it fixes the shape: 1 is 2HD, 8 x 1,024)
  std::string name = "ZORVA TEST";  // D88: the disk's name
};

// The container's bytes for a volume's bytes (in LBA order; a volume
// shorter than the disk is padded with zeros).
std::string floppy_image(const std::string& volume, const FloppySpec& shape);
// The volume back, sector after sector in LBA order, as a reader that
// knows only the format puts it together; disk `disk` of a D88 file that
// holds several (1 up). Sectors that are not there read as zeros.
std::string floppy_volume(const std::string& image, const FloppySpec& shape, int disk = 1);

// The byte ranges [first, end) of the file that hold sector data: outside
// them (and, for FDD, the map entries' fields that a sector written for the
// first time changes) nothing may change when the volume is written.
std::vector<std::pair<uint64_t, uint64_t>> floppy_data_ranges(const std::string& image, const FloppySpec& shape);
// FDD: the fill byte and offset fields of the entries of stored sectors.
std::vector<std::pair<uint64_t, uint64_t>> fdd_entry_ranges(const std::string& image);

// "" when every byte that differs between a container's file before and
// after a volume was written lies in the data of a sector (or, for FDD, in
// the map fields of a sector stored since); else which byte did not.
std::string changes_outside_data(const std::string& before, const std::string& after, const FloppySpec& shape);

// The size of a container's header (D88: of each disk), for tests that
// patch one.
uint64_t floppy_header_bytes(const FloppySpec& shape);

}  // namespace image_test
