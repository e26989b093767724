// Drives: free disk space, volume information and the boot drive.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// The record of the extended free-space call (44 bytes, its layout); the
// FAT call fills only the four counts.
struct DiskSpace {
  uint16_t size;                 // filled only by the extended call
  uint16_t version;              // likewise
  uint32_t sectors_per_cluster;
  uint32_t bytes_per_sector;
  uint32_t available_clusters;
  uint32_t total_clusters;
  uint8_t rest[24];              // further counts of the extended call
};
static_assert(sizeof(DiskSpace) == 44 && offsetof(DiskSpace, available_clusters) == 12, "free-space record");

// Free space of a drive (0 = current, 1 = A:): through the FAT call on DOS
// before 7.10 or on a volume whose file system is exactly "FAT" (0, or -1
// when the call failed; the counts are stored in any case), else through the
// extended call (0 or its DOS error code).
int get_disk_space(int drive, DiskSpace* record);

// The volume's flag word (0x4000: long names) for a root such as "A:\", and
// its file-system name (size bytes); 0 on failure.
int get_volume_info(const char* root, char* fs_name, int size);

// The drive DOS booted from, 1 = A:.
int get_boot_drive();

}  // namespace dos
