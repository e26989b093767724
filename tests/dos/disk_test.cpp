// Free space through both calls, volume information, the boot drive, date
// and time.
#include "dos/disk.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstring>

#include "dos/system_info.h"
#include "int21/clock.h"
#include "int21/dos.h"
#include "int21/dos_machine.h"
#include "tests/support/temp_drives.h"

namespace {

using dos_test::TempDir;

// Checks disk space, volume data, the boot drive and the clock. A: is a real directory, B: points
// at a missing one and C: is not mapped, so the drive calls meet a working drive and two kinds of
// failure. The DOS version decides which free-space call runs; it is set outside the fixture and
// outlives a test, so TearDown puts 7.10 back.
class Disk : public ::testing::Test {
 protected:
  void SetUp() override { dos_test::map_drives("A=" + a.path() + ";B=" + a.host("missing"), a.path()); }
  void TearDown() override { platform::set_dos_version(7, 10); }
  // The cast on the first factor makes the whole product 64-bit; in 32 bits it would wrap at 4 GB.
  static uint64_t free_bytes(const dos::DiskSpace& s) {
    return uint64_t{s.available_clusters} * s.sectors_per_cluster * s.bytes_per_sector;
  }
  TempDir a;
};

TEST_F(Disk, ExtendedCallOnDosSevenTen) {
  dos::DiskSpace s;
  std::memset(&s, 0xAA, sizeof s);
  ASSERT_EQ(dos::get_disk_space(0, &s), 0);
  EXPECT_EQ(s.size, 44);  // only the extended call fills the record's size
  EXPECT_EQ(s.version, 0);
  EXPECT_EQ(s.bytes_per_sector, 512u);
  struct statvfs st;
  ASSERT_EQ(statvfs(a.path().c_str(), &st), 0);
  uint64_t host_free = uint64_t{st.f_bavail} * st.f_frsize;
  // The two readings are taken at different moments, so a drift of up to 1 MiB is accepted.
  EXPECT_NEAR(static_cast<double>(free_bytes(s)), static_cast<double>(host_free), 1 << 20);
  // Drives count from 1 here, with 0 for the current one: 2 is B: and 3 is C:.
  EXPECT_EQ(dos::get_disk_space(2, &s), platform::dos::kNotReady);
  EXPECT_EQ(dos::get_disk_space(3, &s), platform::dos::kInvalidDrive);
}

TEST_F(Disk, FatCallBeforeSevenTen) {
  for (int minor : {0, 20}) {
    // Gives 7.0, then 6.20, both below 7.10.
    platform::set_dos_version(minor == 0 ? 7 : 6, minor);
    dos::DiskSpace s;
    std::memset(&s, 0xAA, sizeof s);
    ASSERT_EQ(dos::get_disk_space(1, &s), 0) << minor;
    EXPECT_EQ(s.size, 0xAAAA) << minor;  // untouched: the FAT call fills the counts only
    EXPECT_LE(s.total_clusters, 65535u);
    EXPECT_LE(s.sectors_per_cluster, 64u);
    EXPECT_GT(s.total_clusters, 0u);
    // On this path the missing directory gives a plain -1, not kNotReady.
    EXPECT_EQ(dos::get_disk_space(2, &s), -1);
  }
}

TEST_F(Disk, VolumeInformation) {
  char name[20];
  EXPECT_EQ(dos::get_volume_info("A:\\", name, sizeof name), 0x4002);
  EXPECT_STREQ(name, "HOSTFS");
  char small[4];
  EXPECT_EQ(dos::get_volume_info("a:\\", small, sizeof small), 0x4002);
  EXPECT_STREQ(small, "HOS");
  EXPECT_EQ(dos::get_volume_info("C:\\", name, sizeof name), 0);
  EXPECT_EQ(dos::get_volume_info("B:\\", name, sizeof name), 0);
  EXPECT_EQ(dos::get_boot_drive(), 1);
}

TEST_F(Disk, DateAndTime) {
  platform::DosDateTime t = {2024, 5, 6, 1, 13, 14, 15, 16};
  platform::fix_clock(&t);
  dos::DateTime r;
  dos::get_date_time(&r);
  platform::fix_clock(nullptr);
  // The weekday comes first and the year counts from 1980, so 2024 gives 44. The trailing 16 of
  // the fixed time becomes 0.
  const uint8_t want[8] = {1, 44, 5, 6, 13, 14, 15, 0};
  EXPECT_EQ(std::memcmp(&r, want, 8), 0);
}

}  // namespace
