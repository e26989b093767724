// Handles, files and directories: DOS results and error codes, read-only
// files refused as on DOS whoever runs the program, attributes, time stamps
// in DOS resolution, renames and the current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "int21/dos.h"
#include "sjis/literal.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using dos_test::TempDir;

// Runs the DOS file calls on real host files and checks both views: the DOS result code, and what
// the host then holds in contents, mode bits and time stamps. Each test starts with the same small
// tree on A:, an empty B: as a second device, and Z: at the host's root as another way to the same
// files. Host names are in mixed case and partly too long for DOS, so the paths used in the tests
// also exercise matching without case and short names such as LONGDI~1.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    a.make_file("MAIN.MNU", "menu");
    a.make_file("ro.txt", "keep");
    a.set_mode("ro.txt", 0444);
    a.make_file("Long Directory Name/sub/x.txt");
    dos_test::map_drives("A=" + a.path() + ";B=" + b.path() + ";Z=/", a.path());
  }
  TempDir a;
  TempDir b;
};

TEST_F(Files, HandlesReadWriteSeekAndTruncate) {
  int h;
  ASSERT_EQ(dos::create("A:\\NEW.TXT", 0, &h), 0);
  int done;
  ASSERT_EQ(dos::write(h, "hello world", 11, &done), 0);
  EXPECT_EQ(done, 11);
  long at;
  // Five back from the end of 11 bytes is offset 6.
  ASSERT_EQ(dos::seek(h, -5, dos::kFromEnd, &at), 0);
  EXPECT_EQ(at, 6);
  // The cut is at the file pointer, so "hello " with its blank stays and "world" goes.
  ASSERT_EQ(dos::write(h, nullptr, 0, &done), 0);  // a write of nothing cuts the file here
  ASSERT_EQ(dos::seek(h, 0, dos::kFromStart, &at), 0);
  char buf[32] = {};
  ASSERT_EQ(dos::read(h, buf, sizeof buf, &done), 0);
  EXPECT_EQ(std::string(buf, done), "hello ");
  // Origins 0 to 2 are the start, the current position and the end; 3 is none of them.
  EXPECT_EQ(dos::seek(h, 0, 3, &at), dos::kInvalidFunction);
  ASSERT_EQ(dos::close(h), 0);
  EXPECT_EQ(dos::close(h), dos::kInvalidHandle);
  EXPECT_EQ(dos::read(99, buf, 1, &done), dos::kInvalidHandle);
  ASSERT_EQ(dos::open("A:\\NEW.TXT", dos::kRead, &h), 0);
  // The handle keeps the access it was opened with, although the file itself may be written.
  EXPECT_EQ(dos::write(h, "x", 1, &done), dos::kAccessDenied);
  dos::close(h);
  ASSERT_EQ(dos::open("A:\\NEW.TXT", dos::kWrite, &h), 0);
  EXPECT_EQ(dos::read(h, buf, 1, &done), dos::kAccessDenied);
  dos::close(h);
  EXPECT_EQ(dos::open("A:\\NEW.TXT", 3, &h), dos::kInvalidAccess);
}

TEST_F(Files, ReadOnlyFilesAreRefusedAsOnDos) {
  // CI runs as root, for whom the host would allow every one of these.
  int h;
  EXPECT_EQ(dos::open("A:\\RO.TXT", dos::kWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::open("A:\\RO.TXT", dos::kReadWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::create("A:\\RO.TXT", 0, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::remove("A:\\RO.TXT"), dos::kAccessDenied);
  // The refused create matters most here: it must fail before it empties the file.
  EXPECT_EQ(a.content("ro.txt"), "keep");
  ASSERT_EQ(dos::open("A:\\RO.TXT", dos::kRead, &h), 0);
  dos::close(h);
  int attributes;
  ASSERT_EQ(dos::get_attributes("A:\\RO.TXT", &attributes), 0);
  EXPECT_EQ(attributes, dos::kReadOnly | dos::kArchive);
  ASSERT_EQ(dos::set_attributes("A:\\RO.TXT", 0), 0);  // normal: the owner may write again
  ASSERT_EQ(dos::open("A:\\RO.TXT", dos::kWrite, &h), 0);
  dos::close(h);
  ASSERT_EQ(dos::set_attributes("A:\\MAIN.MNU", dos::kReadOnly), 0);
  struct stat st;
  ASSERT_EQ(stat(a.host("MAIN.MNU").c_str(), &st), 0);
  // No write bit may be left for owner, group or others.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // The directory attribute cannot be given to a file; the call is refused.
  EXPECT_EQ(dos::set_attributes("A:\\MAIN.MNU", dos::kDirectory), dos::kAccessDenied);
}

TEST_F(Files, CreateKindsAndDirectoriesAsFiles) {
  int h;
  EXPECT_EQ(dos::create_new("A:\\MAIN.MNU", 0, &h), dos::kFileExists);
  ASSERT_EQ(dos::create_new("A:\\FRESH", 0, &h), 0);
  dos::close(h);
  // The attribute applies to later opens only, so a program can create a read-only file and still
  // fill it through the handle it got.
  ASSERT_EQ(dos::create("A:\\LOCKED", dos::kReadOnly, &h), 0);
  int done;
  EXPECT_EQ(dos::write(h, "x", 1, &done), 0);  // the new handle still writes
  dos::close(h);
  int attributes;
  ASSERT_EQ(dos::get_attributes("A:\\LOCKED", &attributes), 0);
  EXPECT_EQ(attributes & dos::kReadOnly, dos::kReadOnly);
  // A directory exists but is no file, hence access denied and not file not found.
  EXPECT_EQ(dos::open("A:\\LONGDI~1", dos::kRead, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::create("A:\\LONGDI~1", 0, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::remove("A:\\LONGDI~1"), dos::kAccessDenied);
  EXPECT_EQ(dos::open("A:\\NOPE", dos::kRead, &h), dos::kFileNotFound);
  EXPECT_EQ(dos::remove("A:\\NOPE"), dos::kFileNotFound);
}

TEST_F(Files, TwentyHandlesAsDosGivesThem) {
  int handles[20];
  int n = 0;
  while (n < 20 && dos::open("A:\\MAIN.MNU", dos::kRead, &handles[n]) == 0) ++n;
  // The table of 20 less the 5 standard devices leaves 15; the open after that fails.
  EXPECT_EQ(n, 15);  // handles 0-4 are the standard devices
  EXPECT_EQ(dos::extended_error(), dos::kTooManyOpenFiles);
  for (int i = 0; i < n; ++i) dos::close(handles[i]);
}

TEST_F(Files, AttributesFromTheHost) {
  a.make_file(".hidden");
  a.make_dir(".config");
  a.make_dir("rodir");
  a.set_mode("rodir", 0555);
  // A pipe stands for host objects that are neither file nor directory; they show as system files,
  // without the archive bit.
  mkfifo(a.host("pipe").c_str(), 0666);
  struct Case {
    const char* path;
    int attributes;
  } cases[] = {
      {"A:\\MAIN.MNU", dos::kArchive},
      {"A:\\LONGDI~1", dos::kDirectory},
      {"A:\\.hidden", dos::kArchive | dos::kHidden},
      {"A:\\.config", dos::kDirectory | dos::kHidden},
      {"A:\\RO.TXT", dos::kArchive | dos::kReadOnly},
      {"A:\\rodir", dos::kDirectory | dos::kReadOnly},
      {"A:\\pipe", dos::kSystem},
      {"A:\\", dos::kDirectory},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that leaves it unset is noticed.
    int attributes = -1;
    EXPECT_EQ(dos::get_attributes(c.path, &attributes), 0) << c.path;
    EXPECT_EQ(attributes, c.attributes) << c.path;
  }
  int h;
  // Opening a pipe for reading on the host would normally wait for a writer and hang the test, so
  // the refusal has to come first.
  EXPECT_EQ(dos::open("A:\\pipe", dos::kRead, &h), dos::kAccessDenied);  // never blocks on a pipe
}

TEST_F(Files, TimeStampsInTwoSecondSteps) {
  tm when = {};
  when.tm_year = 124;
  when.tm_mon = 4;
  when.tm_mday = 6;
  when.tm_hour = 13;
  when.tm_min = 14;
  // An odd second on purpose, to show the rounding down.
  when.tm_sec = 17;
  when.tm_isdst = -1;
  timeval times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(utimes(a.host("MAIN.MNU").c_str(), times), 0);
  int h;
  ASSERT_EQ(dos::open("A:\\MAIN.MNU", dos::kRead, &h), 0);
  uint16_t date;
  uint16_t time;
  ASSERT_EQ(dos::get_file_time(h, &date, &time), 0);
  // The year is stored as 44, so the whole word is 44 << 9 | 5 << 5 | 6 = 22694.
  EXPECT_EQ(date, (2024 - 1980) << 9 | 5 << 5 | 6);
  EXPECT_EQ(time, 13 << 11 | 14 << 5 | 8);  // 17 s shows as 16
  dos::close(h);
  ASSERT_EQ(dos::open("A:\\RO.TXT", dos::kRead, &h), 0);
  ASSERT_EQ(dos::set_file_time(h, date, time), 0);
  // A date word of zero has month 0 and day 0, which is no date; the stamp set just before must
  // survive, as the check below shows.
  EXPECT_EQ(dos::set_file_time(h, 0x0000, 0), dos::kInvalidFunction);  // month 0
  dos::close(h);
  struct stat st;
  ASSERT_EQ(stat(a.host("ro.txt").c_str(), &st), 0);
  // The stamp went through the DOS format, so 13:14:17 came back as 13:14:16, one second less.
  EXPECT_EQ(st.st_mtime, mktime(&when) - 1);
}

TEST_F(Files, Renames) {
  EXPECT_EQ(dos::rename("A:\\MAIN.MNU", "A:\\ro.txt"), dos::kAccessDenied);  // never over a file
  // B: is a different drive, and a rename does not turn into a copy.
  EXPECT_EQ(dos::rename("A:\\MAIN.MNU", "B:\\MAIN.MNU"), dos::kNotSameDevice);
  EXPECT_EQ(dos::rename("A:\\NOPE", "A:\\X"), dos::kFileNotFound);
  // The target matches the source itself when case is ignored, so the rule against renaming over a
  // file must not apply.
  ASSERT_EQ(dos::rename("A:\\main.mnu", "A:\\Main.Mnu"), 0);  // another case of the same name
  EXPECT_TRUE(a.exists("Main.Mnu"));
  EXPECT_FALSE(a.exists("MAIN.MNU"));
  // The DOS side takes the name in Shift JIS; on the host the file must appear under the UTF-8
  // name.
  ASSERT_EQ(dos::rename("A:\\RO.TXT", "A:\\LONGDI~1\\メモ.TXT"_sj), 0);  // read-only files may move
  EXPECT_EQ(a.content("Long Directory Name/メモ.TXT"), "keep");
  // Makes the directory below LONGDI~1 current, so that renaming its parent would pull the current
  // path away.
  ASSERT_EQ(dos::change_dir("A:\\LONGDI~1\\SUB"), 0);
  EXPECT_EQ(dos::rename("A:\\LONGDI~1", "A:\\OTHER"), dos::kAccessDenied);  // it holds the current directory
}

TEST_F(Files, DirectoriesAndTheCurrentDirectory) {
  EXPECT_EQ(dos::make_dir("A:\\MAIN.MNU"), dos::kAccessDenied);
  EXPECT_EQ(dos::make_dir("A:\\LONGDI~1"), dos::kAccessDenied);
  EXPECT_EQ(dos::remove_dir("A:\\LONGDI~1"), dos::kAccessDenied);  // not empty
  // A file given where a directory is needed counts as a bad path, not as denied access.
  EXPECT_EQ(dos::remove_dir("A:\\MAIN.MNU"), dos::kPathNotFound);
  EXPECT_EQ(dos::change_dir("A:\\MAIN.MNU"), dos::kPathNotFound);
  ASSERT_EQ(dos::change_dir("A:\\long directory name\\SUB"), 0);
  char short_dir[64];
  char long_dir[261];
  // Drive 1 is A: and drive 0 the current one, so both calls ask about the same directory. The
  // results carry neither drive letter nor leading backslash.
  ASSERT_EQ(dos::get_current_dir(1, short_dir), 0);
  ASSERT_EQ(dos::lfn_get_current_dir(0, long_dir), 0);
  EXPECT_STREQ(short_dir, "LONGDI~1\\SUB");
  EXPECT_STREQ(long_dir, "Long Directory Name\\sub");
  // The directory is empty of subdirectories but is the current one, which has an error code of
  // its own.
  EXPECT_EQ(dos::remove_dir("A:\\LONGDI~1\\SUB"), dos::kRemoveCurrentDir);
  EXPECT_EQ(dos::get_current_dir(3, short_dir), dos::kInvalidDrive);
  ASSERT_EQ(dos::make_dir("A:\\EMPTY"), 0);
  // The relative path climbs from LONGDI~1\SUB through two levels to the root of A:.
  ASSERT_EQ(dos::remove_dir("..\\..\\EMPTY"), 0);
  EXPECT_FALSE(a.exists("EMPTY"));
  // A directory whose DOS path would not fit 47h's 64 bytes is refused.
  std::string deep = "A:\\";
  // Eight names of 8 letters and 7 separators make 71 bytes. Creating them level by level works;
  // only entering the deepest one is refused.
  for (int i = 0; i < 8; ++i) {
    deep += "ABCDEFGH";
    ASSERT_EQ(dos::make_dir(deep.c_str()), 0);
    deep += "\\";
  }
  EXPECT_EQ(dos::change_dir(deep.c_str()), dos::kPathNotFound);
  // The refused change must leave the former current directory in force.
  ASSERT_EQ(dos::get_current_dir(1, short_dir), 0);
  EXPECT_STREQ(short_dir, "LONGDI~1\\SUB");
}

TEST_F(Files, SameFileThroughAnyDrive) {
  std::string z = "Z:" + a.host("MAIN.MNU");
  // Z: is the host's root, so an absolute host path becomes a DOS path once its slashes are
  // turned.
  for (char& c : z) c = c == '/' ? '\\' : c;
  EXPECT_TRUE(dos::same_file("A:\\MAIN.MNU", z.c_str()));
  EXPECT_TRUE(dos::same_file("A:\\MAIN.MNU", "a:\\main.mnu"));
  EXPECT_FALSE(dos::same_file("A:\\MAIN.MNU", "A:\\RO.TXT"));
  // A missing file is simply not the same file; the call has no separate error result.
  EXPECT_FALSE(dos::same_file("A:\\MAIN.MNU", "A:\\NOPE"));
}

}  // namespace
