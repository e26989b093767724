// File copy: every result code, the exact length and the source's time
// stamp on the target, and a copy onto its own source.
#include "dos/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <string>

#include "int21/dos.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

using dos_test::TempDir;

// Copies a 40,000-byte file and compares result codes, content and time stamp, reading the outcome
// on the host side. SetUp writes the source anew with a fixed time for each test. The failure
// tests also look at the files afterwards, since a failed copy has to leave an existing target
// intact and no new one behind.
class FileCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    a.make_file("MAIN.MNU", std::string(40000, 'm'));
    // DOS stamps count in steps of two seconds, so an odd second would not come back exactly.
    timeval times[2] = {{1700000000, 0}, {1700000000, 0}};  // an even second
    utimes(a.host("MAIN.MNU").c_str(), times);
    dos_test::map_drives("A=" + a.path(), a.path());
  }
  time_t mtime(const std::string& rel) {
    struct stat st;
    stat(a.host(rel).c_str(), &st);
    return st.st_mtime;
  }
  TempDir a;
};

TEST_F(FileCopy, OntoALongerTargetKeepsLengthAndTime) {
  // If the target were not cut to the source's length, 50,000 of its old bytes would remain at the
  // end.
  a.make_file("MAIN.bak", std::string(90000, 'x'));
  for (int size : {0, 3, 40000, 65536}) {
    EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\MAIN.bak", size), 0) << size;
    EXPECT_EQ(a.content("MAIN.bak"), std::string(40000, 'm')) << size;
    EXPECT_EQ(mtime("MAIN.bak"), 1700000000) << size;
  }
}

TEST_F(FileCopy, ResultCodes) {
  a.make_file("RO.BAK", "old");
  a.set_mode("RO.BAK", 0444);
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\X", -5), -1);
  EXPECT_EQ(dos::copy_file("A:\\NONE.MNU", "A:\\X", 0), -2);
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\NODIR\\X", 0), -3);
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\RO.BAK", 0), -3);
  EXPECT_EQ(a.content("RO.BAK"), "old");
  // A negative size and a missing source are both noticed before the target is created.
  EXPECT_FALSE(a.exists("X"));
  // Nothing stays open: twenty copies in a row still find free handles.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\COPY", 0), 0);
}

TEST_F(FileCopy, FullDiskLeavesTheTargetAsItWas) {
  TempDir small;
  test_support::Mount disk;
  if (!disk.tmpfs(small.path(), "size=16k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  // Written after the mount so that it lies on the 16 KB disk; a file made earlier would be hidden
  // by the mount.
  small.make_file("OLD.BAK", "the old backup");
  dos_test::map_drives("A=" + a.path() + ";B=" + small.path(), a.path());
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "B:\\OLD.BAK", 0), -4);  // 40,000 bytes: ten pages
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "B:\\NEW.BAK", 0), -4);
  EXPECT_EQ(small.content("OLD.BAK"), "the old backup");
  EXPECT_FALSE(small.exists("NEW.BAK"));
}

TEST_F(FileCopy, NeverEmptiesItsOwnSource) {
  // DOS names ignore case, so this is the source itself; truncating it as a target would empty it
  // before the first read.
  EXPECT_EQ(dos::copy_file("A:\\MAIN.MNU", "A:\\main.mnu", 0), -3);
  EXPECT_EQ(a.content("MAIN.MNU").size(), 40000u);
}

TEST_F(FileCopy, HandleTimes) {
  int h;
  ASSERT_EQ(platform::dos::open("A:\\MAIN.MNU", platform::dos::kRead, &h), 0);
  uint32_t stamp = dos::get_file_time(h);
  EXPECT_NE(stamp, 0xFFFFFFFFu);
  EXPECT_EQ(dos::set_file_time(h, stamp), 0);
  // A packed DOS stamp of 0 has month 0 and day 0, which is no date.
  EXPECT_EQ(dos::set_file_time(h, 0), -1);
  platform::dos::close(h);
  EXPECT_EQ(dos::get_file_time(h), 0xFFFFFFFFu);
}

}  // namespace
