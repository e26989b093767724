// NFD floppy images, revisions 0 and 1: "T98FDDIMAGE.R0" or ".R1" at 0,
// the header size (where the sector data begins) at 0x110, write protect
// at 0x114 and the number of heads at 0x115.
//
// r0: from 0x120, 163 tracks of 26 sector ids of 16 bytes (C, H, R, N, MFM,
//     DDAM, status, ST0, ST1, ST2, PDA, 5 reserved; C = 0xFF: no sector);
//     the data holds the sectors of the ids in table order, 128 << N bytes
//     each.
// r1: from 0x120, 164 absolute offsets of track blocks (0: no track). A
//     block is a 16-byte track header (uint16 sector ids, uint16
//     special-read ids), its sector ids (C, H, R, N, MFM, DDAM, status,
//     ST0, ST1, ST2, retry count, PDA, 4 reserved) and its special-read
//     entries. The data holds the tracks' sectors in track order; a sector
//     read with k retries is stored 1 + k times. Special-read entries carry
//     data whose length their own layout says: a track that has them, and
//     every sector stored after it, cannot be placed and is a fault.
// Track i is cylinder i / 2, head i % 2. A sector stored more than once
// (its copies differ) is a fault; so is one whose data lies past the end.
#include <cstring>

#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr char kSignatureR0[15] = "T98FDDIMAGE.R0";
constexpr char kSignatureR1[15] = "T98FDDIMAGE.R1";
constexpr uint32_t kTable = 0x120;
constexpr size_t kIdBytes = 16;
constexpr size_t kR0Tracks = 163;
constexpr size_t kR0Ids = 26;
constexpr size_t kR1Tracks = 164;
constexpr uint32_t kR1Fixed = 0x3C0;

// One sector id, its data at *data (which moves past its copies); `lost`:
// the data of earlier sectors could not be placed.
FloppySector sector_of(const uint8_t* id, uint32_t copies, bool lost, uint64_t* data) {
  FloppySector s;
  s.c = id[0];
  s.h = id[1];
  s.r = id[2];
  s.n = id[3];
  s.bytes = sector_size_of_code(s.n);
  s.at = *data;
  s.fault = lost || s.bytes == 0 || copies != 1;
  *data += uint64_t{s.bytes} * copies;
  return s;
}

bool read_r0(const ReadAt& file, uint64_t file_size, uint32_t header, FloppyMap* out) {
  std::vector<uint8_t> table(kR0Tracks * kR0Ids * kIdBytes);
  if (header < kTable + table.size() || !file(kTable, table.data(), table.size())) return false;
  out->tracks.assign(kR0Tracks, FloppyTrack());
  uint64_t data = header;
  bool lost = false;
  for (size_t t = 0; t < kR0Tracks; ++t) {
    for (size_t i = 0; i < kR0Ids; ++i) {
      const uint8_t* id = table.data() + (t * kR0Ids + i) * kIdBytes;
      if (id[0] == 0xFF) continue;
      FloppySector s = sector_of(id, 1, lost, &data);
      lost = lost || s.bytes == 0;
      out->tracks[t].sectors.push_back(s);
    }
  }
  out->check_data(header, file_size);
  return true;
}

// One r1 track block at `at` into `track`; false when it lies outside the
// header. *lost: what follows cannot be placed.
bool read_r1_track(const ReadAt& file, uint32_t header, uint32_t at, FloppyTrack* track, uint64_t* data, bool* lost) {
  uint8_t head[kIdBytes];
  if (at < kR1Fixed || at > header || header - at < kIdBytes || !file(at, head, sizeof head)) return false;
  uint32_t count = get16(head);
  uint32_t special = get16(head + 2);
  if (count > (header - at - kIdBytes) / kIdBytes) return false;
  std::vector<uint8_t> ids(count * kIdBytes);
  if (count && !file(at + kIdBytes, ids.data(), ids.size())) return false;
  *lost = *lost || special != 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* id = ids.data() + i * kIdBytes;
    FloppySector s = sector_of(id, 1u + id[10], *lost, data);
    *lost = *lost || s.bytes == 0;
    track->sectors.push_back(s);
  }
  return true;
}

bool read_r1(const ReadAt& file, uint64_t file_size, uint32_t header, FloppyMap* out) {
  uint8_t offsets[kR1Tracks * 4];
  if (header < kR1Fixed || !file(kTable, offsets, sizeof offsets)) return false;
  out->tracks.assign(kR1Tracks, FloppyTrack());
  uint64_t data = header;
  bool lost = false;
  for (size_t t = 0; t < kR1Tracks; ++t) {
    uint32_t at = get32(offsets + 4 * t);
    if (at != 0 && !read_r1_track(file, header, at, &out->tracks[t], &data, &lost)) return false;
  }
  out->check_data(header, file_size);
  return true;
}

}  // namespace

bool has_nfd_signature(const uint8_t* h, size_t n) {
  return n >= sizeof kSignatureR0 &&
         (std::memcmp(h, kSignatureR0, sizeof kSignatureR0) == 0 || std::memcmp(h, kSignatureR1, sizeof kSignatureR1) == 0);
}

bool read_nfd(const ReadAt& file, uint64_t file_size, FloppyMap* disk, bool* r1) {
  uint8_t h[kTable];
  if (file_size < kTable || !file(0, h, sizeof h) || !has_nfd_signature(h, sizeof h)) return false;
  *r1 = h[13] == '1';
  uint32_t header = get32(h + 0x110);
  if (header > file_size) return false;
  disk->write_protected = h[0x114] != 0;
  return *r1 ? read_r1(file, file_size, header, disk) : read_r0(file, file_size, header, disk);
}

}  // namespace platform::image
