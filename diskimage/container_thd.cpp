// THD hard-disk images: a 256-byte header of which only the cylinder count
// (uint32 at 0) is not zero, then a disk of 8 heads and 33 sectors of 256
// bytes a track. The file may end before the disk does, never after it.
// Its PC-98 partition table is at byte 512 of the disk, or at sector 1.
#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr size_t kHeaderBytes = 256;
constexpr Geometry kGeometry{256, 8, 33};
constexpr uint32_t kMaxCylinders = 0xFFFF;

}  // namespace

bool read_thd(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out) {
  if (n < kHeaderBytes) return false;
  uint32_t cylinders = get32(h);
  if (cylinders == 0 || cylinders > kMaxCylinders) return false;
  for (size_t i = 4; i < kHeaderBytes; ++i) {
    if (h[i] != 0) return false;
  }
  uint64_t disk = uint64_t{cylinders} * kGeometry.heads * kGeometry.sectors * kGeometry.sector_bytes;
  // The IPL and the table at least; and no more than the disk.
  if (file_size < kHeaderBytes + 2 * kGeometry.sector_bytes + 512 || file_size > kHeaderBytes + disk) return false;
  *out = DiskHeader{kHeaderBytes, disk, kGeometry, true, kGeometry.sector_bytes};
  return true;
}

}  // namespace platform::image
