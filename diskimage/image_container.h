// What kind of disk image a file is, told by its header and its size,
// never by its name.
//
//   NHD   "T98HDDIMAGE.R0" and a NUL at byte 0; header size, cylinders,
//         surfaces, sectors and sector size at 0x110-0x11D
//   FDI   a header of eight little-endian uint32 (0, type, header size, data
//   HDI   size, sector size, sectors, surfaces, cylinders) whose first is 0;
//         FDI when the data is a FAT volume (a floppy), HDI when it is a
//         partitioned disk
//   raw   no header: a FAT boot sector at byte 0 is a bare volume (floppy
//         dumps); otherwise a disk with a PC-98 or an MBR partition table
//   floppies written without a BPB are known by their size and the media
//   byte that begins their FAT (see fat_layout.h)
//
// A partitioned disk's table is taken as PC-98 or MBR by where it leads to
// FAT boot sectors. For a raw PC-98 disk, whose geometry no header gives,
// the sector size and geometry are found the same way: those that the
// table's own end positions imply first, then the usual ones.
#pragma once

#include <cstdint>
#include <vector>

#include "diskimage/fat_layout.h"
#include "diskimage/image_partitions.h"

namespace platform::image {

enum class Container { kBareVolume, kFdi, kHdi, kNhd, kRawDisk };
enum class Table { kNone, kPc98, kMbr };

const char* container_name(Container container);  // "FAT volume", "FDI", "HDI", "NHD", "raw disk"
const char* table_name(Table table);              // "", "PC-98", "MBR"

struct DiskImage {
  Container container = Container::kBareVolume;
  Table table = Table::kNone;
  uint64_t disk_offset = 0;  // where the disk (or the bare volume) starts in the file
  uint64_t disk_bytes = 0;
  Geometry geometry;         // of a partitioned disk
  std::vector<Partition> partitions;  // a bare volume is partition 1
  // A BPB made up for a floppy written without one; empty otherwise.
  std::vector<uint8_t> floppy_bpb;
};

// False when the file (of `file_size` bytes, read through `read`) is none
// of the kinds above.
bool recognise_image(const ReadAt& read, uint64_t file_size, DiskImage* image);

}  // namespace platform::image
