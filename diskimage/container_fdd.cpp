// FDD floppy images: "VFD1.00" and a NUL, a label, then a map of 160
// tracks (cylinder * 2 + head) of 26 entries of 12 bytes from 0xDC, and 32
// bytes more: the header is 0xC3FC bytes. An entry:
//   0 C (0xFF: no sector), 1 H, 2 R, 3 N (size 128 << N), 4 fill byte,
//   5-7 unknown, 8 uint32 offset of the data in the file
// A sector is stored when its fill byte is 0xFF and its offset is not
// 0xFFFFFFFF; otherwise it is wholly its fill byte and lies nowhere, until
// it is written: its data is then appended to the file and its entry
// points there (both fields set, as readers differ on which they trust).
// Data that lies in the header, past the end, or over another sector's is
// a fault. No write-protect flag is known.
#include <cstring>

#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr char kSignature[7] = "VFD1.0";
constexpr uint32_t kMap = 0xDC;
constexpr uint32_t kHeader = 0xC3FC;
constexpr size_t kTracks = 160;
constexpr size_t kEntries = 26;
constexpr size_t kEntryBytes = 12;

}  // namespace

bool has_fdd_signature(const uint8_t* h, size_t n) {
  return n >= 6 && std::memcmp(h, kSignature, 6) == 0;
}

bool read_fdd(const ReadAt& file, uint64_t file_size, FloppyMap* disk) {
  if (file_size < kHeader) return false;
  std::vector<uint8_t> h(kHeader);
  if (!file(0, h.data(), h.size()) || !has_fdd_signature(h.data(), h.size())) return false;
  disk->tracks.assign(kTracks, FloppyTrack());
  disk->appends = true;
  for (size_t t = 0; t < kTracks; ++t) {
    for (size_t i = 0; i < kEntries; ++i) {
      uint32_t entry = static_cast<uint32_t>(kMap + (t * kEntries + i) * kEntryBytes);
      const uint8_t* e = h.data() + entry;
      if (e[0] == 0xFF) continue;
      FloppySector s;
      s.c = e[0];
      s.h = e[1];
      s.r = e[2];
      s.n = e[3];
      s.bytes = sector_size_of_code(s.n);
      s.fault = s.bytes == 0;
      s.entry_at = entry;
      uint32_t offset = get32(e + 8);
      s.stored = e[4] == 0xFF && offset != 0xFFFFFFFFu;
      s.fill = s.stored ? 0 : e[4];
      s.at = s.stored ? offset : 0;
      disk->tracks[t].sectors.push_back(s);
    }
  }
  disk->check_data(kHeader, file_size);
  return true;
}

}  // namespace platform::image
