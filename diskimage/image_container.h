// What kind of disk image a file is, told by its content, never by its
// name. The kinds with a signature are tried first, then the ones whose
// headers are known only by how every field agrees with the file:
//
//   NHD   "T98HDDIMAGE.R0" and a NUL at byte 0; header size, cylinders,
//         surfaces, sectors and sector size at 0x110-0x11D
//   NFD   "T98FDDIMAGE.R0" or ".R1" at 0: a floppy (container_nfd.cpp)
//   FDD   "VFD1.0" at 0: a floppy (container_fdd.cpp)
//   HDD   "VHD1.00" at 0: a hard disk whose file may be short (container_hdd.cpp)
//   DIM   "DIFC HEADER  " at 0xAB: a floppy (container_dim.cpp)
//   FDI   a header of eight little-endian uint32 (0, type, header size, data
//   HDI   size, sector size, sectors, surfaces, cylinders) whose first is 0;
//         FDI when the data is a FAT volume (a floppy), HDI when it is a
//         partitioned disk
//   D88   floppies, several in one file (container_d88.cpp)
//   THD   a hard disk after a header of its cylinder count alone (container_thd.cpp)
//   raw   no header: a FAT boot sector at byte 0 is a bare volume (floppy
//         dumps); otherwise a disk with a PC-98 or an MBR partition table
//   floppies written without a BPB are known by their size and the media
//   byte that begins their FAT (see fat_layout.h)
//
// A partitioned disk's table is taken as PC-98 or MBR by where it leads to
// FAT boot sectors. For a raw PC-98 disk, whose geometry no header gives,
// the sector size and geometry are found the same way: those that the
// table's own end positions imply first, then the usual ones.
//
// Offsets of partitions are the disk's (disk_map.h): on the hard disks they
// are the file's own; on a floppy container the volume starts at 0 of its
// disk, whose map says where each sector lies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diskimage/disk_map.h"
#include "diskimage/fat_layout.h"
#include "diskimage/image_partitions.h"

namespace platform::image {

enum class Container { kBareVolume, kFdi, kHdi, kNhd, kRawDisk, kD88, kNfd0, kNfd1, kFdd, kHdd, kThd, kDim };
enum class Table { kNone, kPc98, kMbr };

// "FAT volume", "FDI", "HDI", "NHD", "raw disk", "D88", "NFD r0", "NFD r1",
// "FDD", "HDD", "THD", "DIM"
const char* container_name(Container container);
const char* table_name(Table table);  // "", "PC-98", "MBR"

// One disk of an image file.
struct DiskImage {
  Container container = Container::kBareVolume;
  Table table = Table::kNone;
  uint64_t disk_offset = 0;  // where the disk (or the bare volume) starts
  uint64_t disk_bytes = 0;
  Geometry geometry;         // of a partitioned disk
  std::vector<Partition> partitions;  // a bare volume is partition 1
  // A BPB made up for a floppy written without one; empty otherwise.
  std::vector<uint8_t> floppy_bpb;
  std::shared_ptr<DiskMap> map;  // where the disk's bytes lie in the file
  std::string name;              // D88: the disk's name
  std::string media;             // of a floppy container: "2HD", ... ("" when unknown)
  bool floppy = false;           // a floppy container (its sectors mapped one by one)
  bool write_protected = false;  // its container says so
};

// The disks of a file (of `file_size` bytes, read through `file`): one, or
// the several that a D88 file holds. False when the file is none of the
// kinds above. The maps of all but disk `keep` (1 up; 0: none) are dropped
// once the disk is described.
bool recognise_image(const ReadAt& file, uint64_t file_size, int keep, std::vector<DiskImage>* disks);

// The kind whose signature a file begins with ("NHD", "NFD", "FDD", "HDD",
// "DIM"), or null: for the message about a file whose header then did not
// agree with it.
const char* signature_kind(const ReadAt& file, uint64_t file_size);

// Reads disk bytes through a map (zeros past the end of a file that grows).
ReadAt disk_reader(const DiskMap& map, const ReadAt& file, uint64_t file_size);

}  // namespace platform::image
