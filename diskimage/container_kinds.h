// The readers of the containers that emulators and imaging tools write,
// one file each, every offset and size of a header checked against the
// file before anything is taken from it:
//
//   container_hdd.cpp  HDD, "VHD1.00" at 0: a hard disk after a 220-byte header
//   container_thd.cpp  THD, no signature: the cylinder count alone in a
//                      256-byte header; 8 heads of 33 sectors of 256 bytes
//   container_d88.cpp  D88 / D98, no signature: floppies, several may follow
//                      one another in one file
//   container_nfd.cpp  NFD r0 and r1, "T98FDDIMAGE.R0" / ".R1" at 0: floppies
//   container_fdd.cpp  FDD, "VFD1.0" at 0: a floppy whose sectors may be
//                      stored as one fill byte until they are written
//   container_dim.cpp  DIM, "DIFC HEADER  " at 0xAB: a floppy of whole tracks
//
// The hard disks' files may end before their disks do (`grows`); the
// floppies' sectors are given to a FloppyMap by their ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diskimage/floppy_map.h"
#include "diskimage/image_partitions.h"

namespace platform::image {

// Where a hard disk lies in its file and the geometry its header gives.
struct DiskHeader {
  uint64_t data_offset = 0;
  uint64_t data_bytes = 0;
  Geometry geometry;
  bool grows = false;              // the file may end before the disk
  uint32_t second_table_at = 0;    // another place of the PC-98 table (THD: 256), 0 for none
};

// `h`: the first n bytes of the file (at least 4,096 when the file has them).
bool read_hdd(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out);
bool read_thd(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out);

// The floppies of a file; false when it is not of that kind.
bool read_d88(const ReadAt& file, uint64_t file_size, std::vector<FloppyMap>* disks);
bool read_nfd(const ReadAt& file, uint64_t file_size, FloppyMap* disk, bool* r1);
bool read_fdd(const ReadAt& file, uint64_t file_size, FloppyMap* disk);
bool read_dim(const ReadAt& file, uint64_t file_size, FloppyMap* disk);

// The signatures that tell the signed kinds apart, for the order in which
// they are tried.
bool has_nfd_signature(const uint8_t* h, size_t n);
bool has_fdd_signature(const uint8_t* h, size_t n);
bool has_hdd_signature(const uint8_t* h, size_t n);
bool has_dim_signature(const uint8_t* h, size_t n);

}  // namespace platform::image
