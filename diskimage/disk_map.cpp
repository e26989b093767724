// The map of a disk that is one run of its file, and what every map does
// unless it places sectors of its own.
#include "diskimage/disk_map.h"

namespace platform::image {

bool DiskMap::place(uint64_t, uint64_t, uint64_t*, std::vector<HeaderWrite>*) { return true; }

void DiskMap::end_transaction(bool) {}

bool LinearMap::pieces(uint64_t offset, uint64_t n, std::vector<Piece>* out) const {
  while (n > 0) {  // pieces of at most 4 GB, so that a length fits its field
    uint32_t part = n > 0x80000000u ? 0x80000000u : static_cast<uint32_t>(n);
    out->push_back(Piece{base + offset, part, true, 0});
    offset += part;
    n -= part;
  }
  return true;
}

}  // namespace platform::image
