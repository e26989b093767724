// Where everything of a FAT volume lies, read from its boot sector (the
// BPB), every field checked before it is used.
//
// The BPB's bytes per sector is the truth inside the volume, whatever the
// disk's own sector size: 256 to 4,096 bytes. The FAT type follows from the
// number of clusters, as DOS decides it (under 4,085 FAT12, under 65,525
// FAT16, else FAT32). A BPB with zeros or absurd values is refused with the
// reason. Clusters that the BPB counts but that lie past the end of the
// partition, or past what the FAT can describe, are never used.
//
// PC-98 floppies formatted without a BPB are recognised by their size and
// the media byte at the start of their FAT (floppy_boot_sector).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::image {

enum class FatType { kFat12, kFat16, kFat32 };

struct FatLayout {
  FatType type = FatType::kFat12;
  uint32_t sector_bytes = 0;      // logical sectors
  uint32_t cluster_sectors = 0;
  uint32_t cluster_bytes = 0;
  uint32_t reserved_sectors = 0;
  uint32_t fat_count = 0;         // copies written
  uint32_t fat_sectors = 0;       // of one copy
  uint32_t fat_first = 0;         // first sector of the copy that is read
  uint32_t fat_copies_first = 0;  // first sector of the first copy written
  uint32_t root_entries = 0;      // FAT12/16: slots of the fixed root directory
  uint32_t root_first = 0;        // FAT12/16: its first sector
  uint32_t root_sectors = 0;
  uint32_t root_cluster = 0;      // FAT32: the root directory's first cluster
  uint32_t data_first = 0;        // sector of cluster 2
  uint32_t sectors = 0;           // sectors of the volume that lie in its partition
  uint32_t clusters = 0;          // clusters 2 .. clusters + 1 may be used
  uint32_t fsinfo_sector = 0;     // FAT32, 0 when none
  uint32_t backup_boot = 0;       // FAT32, 0 when none
  uint8_t media = 0;
  bool label_in_boot = false;     // the extended BPB (signature 0x29) holds a label
  uint32_t label_offset = 0;      // of that label in the boot sector

  uint32_t max_cluster() const { return clusters + 1; }
  uint32_t first_sector_of(uint32_t cluster) const { return data_first + (cluster - 2) * cluster_sectors; }
  uint32_t entries_per_cluster() const { return cluster_bytes / 32; }
};

// Reads the BPB from the first bytes of a volume (n of them, at least 512
// or the whole sector) for a partition of `volume_bytes`. False with the
// reason in `why` when it is not a usable FAT boot sector.
bool parse_boot_sector(const uint8_t* sector, size_t n, uint64_t volume_bytes, FatLayout* layout, std::string* why);

// A BPB for a PC-98 or PC floppy of `volume_bytes` written without one
// (into out, 64 bytes), when its size is a known floppy's and the FAT after
// its boot sector begins with that floppy's media byte and two bytes 0xFF
// (`start`: the first n bytes of the volume). False otherwise.
inline constexpr size_t kFloppyBpbBytes = 64;
bool floppy_boot_sector(uint64_t volume_bytes, const uint8_t* start, size_t n, uint8_t* out);

// Whether the first bytes of something look like a FAT boot sector: a BPB
// that parse_boot_sector takes, for the recognition of containers.
bool is_boot_sector(const uint8_t* sector, size_t n, uint64_t volume_bytes);

}  // namespace platform::image
