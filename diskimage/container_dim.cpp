// DIM floppy images: a 256-byte header with "DIFC HEADER  " at 0xAB (a
// date, a time and a comment after it, an overtrack flag at 0xFF), the
// media type at 0 and a flag for each track at 1-170 (1: present); the
// present tracks follow from 0x100 in order, each a whole track of its
// media's shape (sector ids 1 up, of cylinder track / 2 and head track % 2).
// A present track that the file does not hold whole is missing.
#include <cstring>

#include "diskimage/container_kinds.h"

namespace platform::image {

namespace {

constexpr char kSignature[14] = "DIFC HEADER  ";
constexpr uint32_t kSignatureAt = 0xAB;
constexpr uint32_t kHeader = 0x100;
constexpr size_t kTracks = 170;

struct Media {
  uint8_t type;
  const char* name;
  uint32_t sectors;
  uint32_t sector_bytes;
};
constexpr Media kMedia[] = {
    {0, "2HS", 9, 1024}, {1, "2HD", 8, 1024}, {2, "2HC", 15, 512}, {3, "2HDE", 9, 1024}, {9, "2HQ", 18, 512},
};

const Media* media_of(uint8_t type) {
  for (const Media& m : kMedia) {
    if (m.type == type) return &m;
  }
  return nullptr;
}

uint8_t size_code(uint32_t bytes) {
  uint8_t n = 0;
  while ((128u << n) < bytes) ++n;
  return n;
}

}  // namespace

bool has_dim_signature(const uint8_t* h, size_t n) {
  return n >= kHeader && std::memcmp(h + kSignatureAt, kSignature, sizeof kSignature - 1) == 0;
}

bool read_dim(const ReadAt& file, uint64_t file_size, FloppyMap* disk) {
  uint8_t h[kHeader];
  if (file_size < kHeader || !file(0, h, sizeof h) || !has_dim_signature(h, sizeof h)) return false;
  const Media* m = media_of(h[0]);
  if (!m) return false;
  uint64_t track_bytes = uint64_t{m->sectors} * m->sector_bytes;
  disk->tracks.assign(kTracks, FloppyTrack());
  disk->media = m->name;
  uint64_t at = kHeader;
  for (size_t t = 0; t < kTracks; ++t) {
    if (h[1 + t] != 1) continue;
    bool whole = at <= file_size && file_size - at >= track_bytes;
    for (uint32_t r = 1; whole && r <= m->sectors; ++r) {
      FloppySector s;
      s.c = static_cast<uint8_t>(t / 2);
      s.h = static_cast<uint8_t>(t % 2);
      s.r = static_cast<uint8_t>(r);
      s.n = size_code(m->sector_bytes);
      s.at = at + uint64_t{r - 1} * m->sector_bytes;
      s.bytes = m->sector_bytes;
      disk->tracks[t].sectors.push_back(s);
    }
    at += track_bytes;
  }
  return true;
}

}  // namespace platform::image
