// Partition tables of hard-disk images: the PC-98 table and the PC/AT
// master boot record.
//
// The PC-98 table is 16 entries of 32 bytes at byte 512 of the disk: boot
// and system bytes (mid, sid), the IPL position, start and end as sector,
// head, cylinder, and a 16-byte name. Start = (cylinder x heads + head) x
// sectors + sector, in the disk's own sectors; the end cylinder counts whole.
// Partitions are numbered by their slot, 1-16.
//
// The MBR holds four entries at byte 446 (numbers 1-4); logical partitions
// in an extended one are numbered from 5 in the order of their chain (at
// most 64 of them, a chain that loops or leaves the disk ends there).
//
// Every entry is checked against the disk: one that starts or ends past it
// is listed with the part that lies inside, or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::image {

// Reads n bytes at an offset of the image file: false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, void* out, size_t n)>;

struct Partition {
  int number = 0;
  std::string name;      // PC-98: the table's name, blanks and NULs trimmed (CP932); MBR: ""
  int system = 0;        // PC-98: the sid byte; MBR: the type byte
  std::string type;      // "FAT12", "FAT16", "FAT32", "extended" or "other (0xNN)"
  uint64_t offset = 0;   // bytes from the start of the image file
  uint64_t size = 0;     // bytes
  bool fat = false;      // a FAT volume lies there (its boot sector was read)
};

struct Geometry {
  uint32_t sector_bytes = 0;
  uint32_t heads = 0;
  uint32_t sectors = 0;  // per track
};

// The 16 entries of a PC-98 table (512 bytes) on a disk of `disk_bytes`
// starting at `disk_offset` in the file, in the given geometry. Empty
// entries and entries that lie wholly outside the disk are left out.
std::vector<Partition> pc98_partitions(const uint8_t* table, const Geometry& geometry, uint64_t disk_offset,
                                       uint64_t disk_bytes);

// The geometry that a PC-98 table's end positions imply: heads and sectors
// of the last cylinder of its entries (zeros when it has none).
Geometry pc98_table_geometry(const uint8_t* table);

// Whether the 512-byte sector looks like an MBR: 55 AA at its end, status
// bytes 0 or 0x80, and at least one entry.
bool looks_like_mbr(const uint8_t* sector);

// The partitions of an MBR disk of 512-byte sectors (logical ones read through `read`).
std::vector<Partition> mbr_partitions(const uint8_t* sector, const ReadAt& read, uint64_t disk_offset,
                                      uint64_t disk_bytes);

// Marks the partitions that hold a FAT volume, reading each one's first sector.
void find_fat_volumes(std::vector<Partition>* partitions, const ReadAt& read);

}  // namespace platform::image
