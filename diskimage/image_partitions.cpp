// PC-98 and MBR partition tables, each entry bounded by the disk.
#include "diskimage/image_partitions.h"

#include <cstdio>
#include <set>

#include "diskimage/fat_layout.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr size_t kPc98Entries = 16;
constexpr size_t kPc98EntryBytes = 32;
constexpr size_t kMbrTable = 446;
constexpr int kMaxLogical = 64;
constexpr uint32_t kMbrSector = 512;

std::string other_type(int system) {
  char text[24];
  // The mask keeps a byte at two hex digits, so the text is 12 characters and fits the buffer.
  std::snprintf(text, sizeof text, "other (0x%02X)", system & 0xFF);
  return text;
}

// The PC-98 system byte's type: its low seven bits, for a DOS partition.
std::string pc98_type(uint8_t mid, uint8_t sid) {
  // Without bit 0x20 in mid, sid is not read as a DOS type: sid 0x01 then gives "other (0x01)".
  // With it, the top bit of sid is ignored, so 0xA1 counts as 0x21, FAT16.
  if (mid & 0x20) {
    switch (sid & 0x7F) {
      case 0x01: return "FAT12";
      case 0x11:
      case 0x21: return "FAT16";
      case 0x61: return "FAT32";
      default: break;
    }
  }
  return other_type(sid);
}

struct MbrType {
  uint8_t code;
  const char* name;
};
constexpr MbrType kMbrTypes[] = {
    {0x01, "FAT12"}, {0x11, "FAT12"}, {0x04, "FAT16"}, {0x06, "FAT16"}, {0x0E, "FAT16"},
    {0x14, "FAT16"}, {0x16, "FAT16"}, {0x1E, "FAT16"}, {0x0B, "FAT32"}, {0x0C, "FAT32"},
    {0x1B, "FAT32"}, {0x1C, "FAT32"}, {0x05, "extended"}, {0x0F, "extended"}, {0x85, "extended"},
};

std::string mbr_type(uint8_t code) {
  for (const MbrType& t : kMbrTypes) {
    if (t.code == code) return t.name;
  }
  return other_type(code);
}

// Keep these codes the same as the "extended" rows of kMbrTypes: the chain walk asks here, while
// find_fat_volumes compares the type string.
bool is_extended(uint8_t code) { return code == 0x05 || code == 0x0F || code == 0x85; }

// A partition of [start, end) sectors, cut to the disk; false when nothing of it lies there.
bool place(uint64_t start, uint64_t end, uint32_t sector_bytes, uint64_t disk_offset, uint64_t disk_bytes,
           Partition* p) {
  // Rounds down, so a partial sector at the end of the disk belongs to no partition. On a disk of
  // 1000 sectors, [900, 1200) becomes 100 sectors; a start at 0, or at or past the cut end, is
  // refused and leaves *p as it was.
  uint64_t disk_sectors = disk_bytes / sector_bytes;
  if (end > disk_sectors) end = disk_sectors;
  if (start == 0 || start >= end) return false;
  p->offset = disk_offset + start * sector_bytes;
  p->size = (end - start) * sector_bytes;
  return true;
}

std::string trimmed_name(const uint8_t* name, size_t n) {
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == 0)) --n;
  return std::string(reinterpret_cast<const char*>(name), n);
}

// The logical partitions of an extended one, numbered on from `*number`.
void logical_partitions(uint64_t extended, const ReadAt& read, uint64_t disk_offset, uint64_t disk_bytes,
                        int* number, std::vector<Partition>* out) {
  std::set<uint64_t> seen;
  uint64_t ebr = extended;
  for (int i = 0; i < kMaxLogical && seen.insert(ebr).second; ++i) {
    uint8_t sector[kMbrSector];
    // An unreadable or unsigned sector ends the walk, but the partitions already found stay in
    // *out.
    if (!read(disk_offset + ebr * kMbrSector, sector, sizeof sector) || get16(sector + 510) != 0xAA55) return;
    const uint8_t* e = sector + kMbrTable;
    Partition p;
    p.number = *number;
    p.system = e[4];
    p.type = mbr_type(e[4]);
    // A logical partition's start counts from its own table sector, but the link to the next table
    // counts from the start of the whole extended partition. With extended = 2048, a link of 10000
    // leads to sector 12048, and an entry start of 63 there means sector 12111.
    uint64_t start = ebr + get32(e + 8);
    // The number moves on only for a listed partition, so a skipped entry leaves no gap; the link
    // after it is still followed.
    if (e[4] != 0 && !is_extended(e[4]) && place(start, start + get32(e + 12), kMbrSector, disk_offset, disk_bytes, &p)) {
      out->push_back(p);
      ++*number;
    }
    const uint8_t* next = e + 16;
    if (!is_extended(next[4]) || get32(next + 8) == 0) return;
    ebr = extended + get32(next + 8);
  }
}

}  // namespace

std::vector<Partition> pc98_partitions(const uint8_t* table, const Geometry& g, uint64_t disk_offset,
                                       uint64_t disk_bytes) {
  std::vector<Partition> out;
  // place() divides by sector_bytes. pc98_table_geometry leaves that field 0, so its result needs
  // a sector size before it is passed here.
  if (g.sector_bytes == 0 || g.heads == 0 || g.sectors == 0) return out;
  for (size_t i = 0; i < kPc98Entries; ++i) {
    const uint8_t* e = table + i * kPc98EntryBytes;
    if (e[0] == 0 && e[1] == 0) continue;
    uint64_t cylinder = static_cast<uint64_t>(g.heads) * g.sectors;
    // With 8 heads and 17 sectors a cylinder is 136 sectors: a start at cylinder 1, head 0, sector
    // 0 is sector 136, and end cylinder 10 gives an exclusive end of 11 x 136 = 1496.
    uint64_t start = get16(e + 10) * cylinder + e[9] * static_cast<uint64_t>(g.sectors) + e[8];
    uint64_t end = (get16(e + 14) + 1ull) * cylinder;
    Partition p;
    p.number = static_cast<int>(i) + 1;
    p.name = trimmed_name(e + 16, 16);
    p.system = e[1];
    p.type = pc98_type(e[0], e[1]);
    if (place(start, end, g.sector_bytes, disk_offset, disk_bytes, &p)) out.push_back(p);
  }
  return out;
}

Geometry pc98_table_geometry(const uint8_t* table) {
  Geometry g;
  for (size_t i = 0; i < kPc98Entries; ++i) {
    const uint8_t* e = table + i * kPc98EntryBytes;
    if (e[0] == 0 && e[1] == 0) continue;
    // End positions count from 0, so a last head of 7 means 8 heads. The largest value over the
    // used entries wins.
    if (e[13] + 1u > g.heads) g.heads = e[13] + 1u;
    if (e[12] + 1u > g.sectors) g.sectors = e[12] + 1u;
  }
  return g;
}

bool looks_like_mbr(const uint8_t* sector) {
  if (get16(sector + 510) != 0xAA55) return false;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const uint8_t* e = sector + kMbrTable + 16 * i;
    // A plain boot sector can carry the same 55 AA signature; its bytes here are then often code
    // or text, which this check tends to reject.
    if (e[0] != 0 && e[0] != 0x80) return false;
    if (e[4] != 0 && get32(e + 8) != 0 && get32(e + 12) != 0) any = true;
  }
  return any;
}

std::vector<Partition> mbr_partitions(const uint8_t* sector, const ReadAt& read, uint64_t disk_offset,
                                      uint64_t disk_bytes) {
  std::vector<Partition> out;
  std::vector<uint64_t> extended;
  for (int i = 0; i < 4; ++i) {
    const uint8_t* e = sector + kMbrTable + 16 * i;
    if (e[4] == 0) continue;
    Partition p;
    p.number = i + 1;
    p.system = e[4];
    p.type = mbr_type(e[4]);
    uint64_t start = get32(e + 8);
    // An extended partition that place() refuses is skipped before its start is kept, so its chain
    // is not read either.
    if (!place(start, start + get32(e + 12), kMbrSector, disk_offset, disk_bytes, &p)) continue;
    if (is_extended(e[4])) extended.push_back(start);
    out.push_back(p);
  }
  // Logical numbers begin at 5 even when fewer than four primary slots are used, and run on across
  // several extended partitions.
  int number = 5;
  for (uint64_t start : extended) logical_partitions(start, read, disk_offset, disk_bytes, &number, &out);
  return out;
}

void find_fat_volumes(std::vector<Partition>* partitions, const ReadAt& read) {
  for (Partition& p : *partitions) {
    if (p.type == "extended") continue;
    uint8_t sector[512];
    // The type does not decide: an "other" partition is probed too. A failed read gives false
    // before the unfilled buffer is looked at.
    p.fat = read(p.offset, sector, sizeof sector) && is_boot_sector(sector, sizeof sector, p.size);
  }
}

}  // namespace platform::image
