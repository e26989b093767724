// The drive map: ZORVA_DRIVES texts, the default mapping, where the program
// starts, the drive count and boot drive, and DOS paths of host paths.
#include <gtest/gtest.h>

#include <string>

#include "int21/dos.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using dos_test::TempDir;

std::string current_dir() {
  char out[64];
  EXPECT_EQ(dos::get_current_dir(0, out), 0);
  return std::string(1, static_cast<char>('A' + dos::current_drive())) + ":\\" + out;
}

TEST(Drives, MalformedTextsFallBackToTheDefault) {
  TempDir t;
  struct Case {
    std::string text;
    int result;
  } cases[] = {
      {"A=" + t.path() + ";Z=/", 0}, {";b=" + t.path() + ";", 0}, {"", 0},
      {"A=relative", -1},            {"1=/tmp", -1},              {"A/tmp", -1},
      {"A=/tmp;a=/var", -1},         {";;", -1},                  {"AB=/tmp", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::configure_drives(c.text.c_str(), t.path().c_str()), c.result) << c.text;
    if (c.result < 0) {  // the default: A: the working directory, Z: the root
      char host[256];
      ASSERT_EQ(dos::host_path("A:\\", host, sizeof host), 0);
      EXPECT_EQ(host, t.path());
      EXPECT_EQ(dos::drive_letter_count(), 26);
    }
  }
}

TEST(Drives, DefaultMappingStartsAtTheWorkingDirectory) {
  TempDir t;
  dos::configure_drives(nullptr, t.path().c_str());
  EXPECT_EQ(current_dir(), "A:\\");
  EXPECT_EQ(dos::boot_drive(), 1);
  EXPECT_EQ(dos::drive_letter_count(), 26);
  char host[256];
  ASSERT_EQ(dos::host_path("Z:\\", host, sizeof host), 0);
  EXPECT_STREQ(host, "/");
}

TEST(Drives, StartsInTheDriveWithTheLongestRootThatHoldsTheDirectory) {
  TempDir t;
  t.make_dir("work/Sub Dir");
  dos_test::map_drives("A=" + t.path() + ";B=" + t.host("work") + ";Z=/", t.host("work/Sub Dir"));
  EXPECT_EQ(current_dir(), "B:\\SUBDIR~1");
  char out[64];
  ASSERT_EQ(dos::get_current_dir(1, out), 0);  // every other drive at its root
  EXPECT_STREQ(out, "");
  // Outside every drive: the boot drive's root.
  dos_test::map_drives("C=" + t.host("work"), t.path());
  EXPECT_EQ(dos::boot_drive(), 3);
  EXPECT_EQ(dos::drive_letter_count(), 3);
  EXPECT_EQ(current_dir(), "C:\\");
}

TEST(Drives, TooDeepAStartStaysAtTheRoot) {
  TempDir t;
  std::string deep = "ABCDEFGH";
  for (int i = 0; i < 7; ++i) deep += "/ABCDEFGH";  // 71 bytes in DOS: more than 47h's buffer holds
  t.make_dir(deep);
  dos_test::map_drives("A=" + t.path(), t.host(deep));
  EXPECT_EQ(current_dir(), "A:\\");
}

TEST(Drives, SelectingAnUnmappedDriveChangesNothing) {
  TempDir t;
  dos_test::map_drives("A=" + t.path() + ";D=" + t.path(), t.path());
  EXPECT_EQ(dos::set_current_drive(2), 4);  // C: is not mapped; the count is D:
  EXPECT_EQ(dos::current_drive(), 0);
  EXPECT_EQ(dos::set_current_drive(3), 4);
  EXPECT_EQ(dos::current_drive(), 3);
  EXPECT_EQ(dos::set_current_drive(30), 4);
  EXPECT_EQ(dos::current_drive(), 3);
}

TEST(Drives, DosPathOfAHostPathInShortNames) {
  TempDir t;
  t.make_file("bin dir/zorve");
  dos_test::map_drives("A=/;B=" + t.path(), t.path());
  char out[128];
  ASSERT_EQ(dos::dos_path_of_host(t.host("bin dir/zorve").c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "B:\\BINDIR~1\\ZORVE");
  EXPECT_EQ(dos::dos_path_of_host(t.host("bin dir/zorve").c_str(), out, 8), dos::kPathNotFound);
  dos_test::map_drives("B=" + t.host("bin dir"), t.path());
  EXPECT_EQ(dos::dos_path_of_host("/etc", out, sizeof out), dos::kPathNotFound);
}

// The program's own file: through the drive that holds it, else on a drive
// of its own after the highest mapped one (or the highest free letter).
TEST(Drives, TheProgramsDirectoryGetsADriveWhenNoneHoldsIt) {
  TempDir t;
  t.make_dir("menus");
  t.make_file("bin/zorve");
  std::string exe = t.host("bin/zorve");
  struct Case {
    std::string mapping;
    std::string dos_path;
    int drives;
  } cases[] = {
      {"A=" + t.path(), "A:\\BIN\\ZORVE", 1},                   // held: nothing new
      {"A=" + t.host("menus"), "B:\\ZORVE", 2},                   // the letter after A:
      {"A=" + t.host("menus") + ";D=" + t.host("menus"), "E:\\ZORVE", 5},
      {"A=" + t.host("menus") + ";Z=" + t.host("menus"), "Y:\\ZORVE", 26},  // Z: taken
  };
  char out[128];
  for (const Case& c : cases) {
    dos_test::map_drives(c.mapping, t.path());
    ASSERT_EQ(dos::dos_path_of_own_file(exe.c_str(), out, sizeof out), 0) << c.mapping;
    EXPECT_EQ(out, c.dos_path) << c.mapping;
    EXPECT_EQ(dos::drive_letter_count(), c.drives) << c.mapping;
    char host[256];
    ASSERT_EQ(dos::host_path(out, host, sizeof host), 0);
    EXPECT_EQ(host, exe);
  }
  std::string all;
  for (char d = 'A'; d <= 'Z'; ++d) all += std::string(all.empty() ? "" : ";") + d + "=" + t.host("menus");
  dos_test::map_drives(all, t.path());
  EXPECT_EQ(dos::dos_path_of_own_file(exe.c_str(), out, sizeof out), dos::kPathNotFound);
}

// The host file a DOS path means, for a message, whether it exists or not.
TEST(Drives, HostPathForAMessage) {
  TempDir t;
  t.make_dir("bin");
  t.make_file("bin/ZORVA.CNF");
  dos_test::map_drives("A=" + t.path() + ";B=" + t.host("bin"), t.host("bin"));
  struct Case {
    const char* dos_path;
    std::string host;
  } cases[] = {
      {"B:\\ZORVA.CNF", t.host("bin/ZORVA.CNF")},
      {"B:\\zorva.cnf", t.host("bin/ZORVA.CNF")},       // as the host spells it
      {"B:\\NONE.CNF", t.host("bin/NONE.CNF")},         // missing: as given
      {"A:\\GONE\\ZORVA.CNF", t.host("GONE/ZORVA.CNF")},  // a directory that is missing
      {"ZORVA.CNF", t.host("bin/ZORVA.CNF")},             // the current directory of B:
  };
  char out[256];
  for (const Case& c : cases) {
    ASSERT_EQ(dos::host_path_for_message(c.dos_path, out, sizeof out), 0) << c.dos_path;
    EXPECT_EQ(out, c.host) << c.dos_path;
  }
  EXPECT_EQ(dos::host_path_for_message("Q:\\ZORVA.CNF", out, sizeof out), dos::kInvalidDrive);
}

TEST(Drives, VersionIsSevenTen) {
  int major;
  int minor;
  dos::version(&major, &minor);
  EXPECT_EQ(major, 7);
  EXPECT_EQ(minor, 10);
}

}  // namespace
