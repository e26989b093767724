// HDD hard-disk images: "VHD1.00" and a NUL, a comment, and the geometry,
// then the disk from byte 0xDC. The file may end before the disk does.
//
//   0x00  8  signature            0x8E  2  sector size
//   0x08 128 comment              0x90  1  sectors per track
//   0x88  4  padding              0x91  1  heads
//   0x8C  2  size in MB           0x92  2  cylinders
//                                 0x94  4  total sectors (0: cylinders x heads x sectors)
#include <cstring>

#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr char kSignature[8] = "VHD1.00";
constexpr size_t kHeaderBytes = 0xDC;

bool valid_sector_size(uint32_t n) { return n == 256 || n == 512 || n == 1024 || n == 2048 || n == 4096; }

}  // namespace

bool has_hdd_signature(const uint8_t* h, size_t n) {
  return n >= sizeof kSignature && std::memcmp(h, kSignature, sizeof kSignature) == 0;
}

bool read_hdd(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out) {
  if (n < kHeaderBytes || file_size < kHeaderBytes || !has_hdd_signature(h, n)) return false;
  Geometry g{get16(h + 0x8E), h[0x91], h[0x90]};
  uint32_t cylinders = get16(h + 0x92);
  if (!valid_sector_size(g.sector_bytes) || g.heads == 0 || g.sectors == 0 || cylinders == 0) return false;
  uint64_t by_geometry = uint64_t{cylinders} * g.heads * g.sectors;
  uint64_t sectors = get32(h + 0x94) > by_geometry ? get32(h + 0x94) : by_geometry;
  *out = DiskHeader{kHeaderBytes, sectors * g.sector_bytes, g, true, 0};
  return true;
}

}  // namespace platform::image
