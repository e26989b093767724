// Host drives' disks: free space (36h and 7303h) and volume information
// (71A0h), from the host's statvfs of the drive's directory.
//
// The volumes are "HOSTFS": long names (flag 0x4000), case kept (0x0002),
// names of 255 bytes, paths of 260. Sectors are 512 bytes. The FAT call
// reports at most 65535 clusters of at most 64 sectors (2 GB) as DOS 7 does
// for large drives; the extended call reports the whole drive.
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_errors.h"
#include "int21/dos_host_drive.h"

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

}  // namespace

int HostDrive::free_space(int drive, FreeSpace* space) {
  HostSpace hs;
  if (int rc = host_space(drive, &hs)) return rc;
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

int HostDrive::ext_free_space(int drive, DiskCounts* counts) {
  HostSpace hs;
  if (int rc = host_space(drive, &hs)) return rc;
  counts->sectors_per_cluster = hs.sectors_per_block;
  counts->bytes_per_sector = kSectorBytes;
  counts->available_clusters = hs.free_blocks;
  counts->total_clusters = hs.total_blocks;
  counts->available_sectors = hs.free_blocks * hs.sectors_per_block;
  counts->total_sectors = hs.total_blocks * hs.sectors_per_block;
  counts->available_units = hs.free_blocks;
  counts->total_units = hs.total_blocks;
  return 0;
}

int HostDrive::volume_info(int drive, VolumeFacts* facts) {
  if (int rc = check_drive(drive, Access::Read)) return rc;
  *facts = VolumeFacts{kFileSystemName, kVolumeFlags, 255, 260};
  return 0;
}

}  // namespace platform::dos
