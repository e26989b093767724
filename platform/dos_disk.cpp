// Disks: free space (36h and 7303h) and volume information (71A0h), from
// the host's statvfs of the drive's directory.
//
// The volumes are "HOSTFS": long names (flag 0x4000), case kept (0x0002),
// names of 255 bytes, paths of 260. Sectors are 512 bytes. The FAT call
// reports at most 65535 clusters of at most 64 sectors (2 GB) as DOS 7 does
// for large drives; the extended call reports the whole drive.
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos.h"
#include "platform/dos_drives.h"
#include "platform/dos_errors.h"

namespace platform::dos {

namespace {

constexpr char kFileSystemName[] = "HOSTFS";
constexpr int kVolumeFlags = 0x4000 | 0x0002;
constexpr int kSectorBytes = 512;
constexpr uint64_t kMaxFatClusters = 65535;
constexpr uint64_t kMaxFatSectors = 64;

struct HostSpace {
  uint64_t sectors_per_block;
  uint64_t free_blocks;
  uint64_t total_blocks;
};

int host_space(int drive, HostSpace* space) {
  if (int rc = check_drive(drive, Access::Read)) return rc;
  struct statvfs st;
  if (::statvfs(drive_at(drive).root.c_str(), &st) != 0) return fail_host(errno, drive, Access::Read);
  uint64_t block = st.f_frsize ? st.f_frsize : st.f_bsize;
  space->sectors_per_block = block < kSectorBytes ? 1 : block / kSectorBytes;
  space->free_blocks = st.f_bavail;
  space->total_blocks = st.f_blocks;
  return 0;
}

// The drive letter of a root such as "A:\" (0 = A:), or -1.
int drive_of_root(const char* root) {
  if (!root || !root[0] || root[1] != ':') return -1;
  int d = (root[0] | 0x20) - 'a';
  return d >= 0 && d < kDriveCount ? d : -1;
}

uint32_t clamp32(uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

void put32(uint8_t* p, uint64_t v) {
  uint32_t x = clamp32(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

int free_space(int drive, FreeSpace* space) {
  *space = FreeSpace{0xFFFF, 0, 0, 0};  // AX = FFFFh on failure
  int d = drive == 0 ? current_drive() : drive - 1;
  HostSpace hs;
  if (int rc = host_space(d, &hs)) return rc;
  uint64_t sectors = hs.sectors_per_block;
  uint64_t free_sectors = hs.free_blocks * sectors;
  uint64_t total_sectors = hs.total_blocks * sectors;
  uint64_t per_cluster = 1;
  while (per_cluster < kMaxFatSectors && total_sectors / per_cluster > kMaxFatClusters) per_cluster *= 2;
  space->sectors_per_cluster = static_cast<int>(per_cluster);
  space->bytes_per_sector = kSectorBytes;
  space->available_clusters = static_cast<uint32_t>(std::min(free_sectors / per_cluster, kMaxFatClusters));
  space->total_clusters = static_cast<uint32_t>(std::min(total_sectors / per_cluster, kMaxFatClusters));
  return 0;
}

int ext_free_space(const char* root, uint8_t* record, int size) {
  if (size < 44) return fail(kInvalidFunction);
  int d = drive_of_root(root);
  if (d < 0) return fail(kInvalidDrive);
  HostSpace hs;
  if (int rc = host_space(d, &hs)) return rc;
  std::memset(record, 0, 44);
  record[0] = 44;  // size of the record; version 0
  put32(record + 4, hs.sectors_per_block);
  put32(record + 8, kSectorBytes);
  put32(record + 12, hs.free_blocks);
  put32(record + 16, hs.total_blocks);
  put32(record + 20, hs.free_blocks * hs.sectors_per_block);
  put32(record + 24, hs.total_blocks * hs.sectors_per_block);
  put32(record + 28, hs.free_blocks);
  put32(record + 32, hs.total_blocks);
  return 0;
}

int lfn_volume_info(const char* root, char* fs_name, int fs_name_size, int* flags, int* max_name,
                    int* max_path) {
  int d = drive_of_root(root);
  if (d < 0) return fail(kInvalidDrive);
  if (int rc = check_drive(d, Access::Read)) return rc;
  if (fs_name && fs_name_size > 0) {
    size_t n = std::min(sizeof kFileSystemName - 1, static_cast<size_t>(fs_name_size) - 1);
    std::memset(fs_name, 0, static_cast<size_t>(fs_name_size));
    std::memcpy(fs_name, kFileSystemName, n);
  }
  *flags = kVolumeFlags;
  *max_name = 255;
  *max_path = 260;
  return 0;
}

}  // namespace platform::dos
