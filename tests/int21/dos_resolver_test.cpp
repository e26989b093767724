// The path resolver: drives, separators, "." and "..", Shift-JIS trail
// bytes, letter case, aliases, names without a CP932 form, and every bad
// path failing with its DOS error without changing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "int21/dos.h"
#include "sjis/literal.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using dos_test::TempDir;

// SetUp runs before each test, so every test starts with a fresh tree and drive map, and a
// directory change or new file in one cannot reach the next.
class Resolver : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"MAIN.MNU", "sub/File.txt", "Long Directory Name/inner.txt", "表/x.txt", "ソフト/y",
                          "snow\u2603/y.txt"}) {
      a.make_file(f);
    }
    a.make_dir("sub/deeper");
    // B points at a directory that is never created, which makes it a known drive that is not
    // ready; C is left out of the map and is therefore invalid.
    dos_test::map_drives("A=" + a.path() + ";B=" + a.host("missing") + ";Z=/", a.path());
  }
  // Every name under the drive, to show that a call changed nothing.
  std::set<std::string> tree() const {
    // Only paths are collected, so comparing two trees reveals files added, removed or renamed,
    // but not changed contents.
    std::set<std::string> names;
    for (auto& e : std::filesystem::recursive_directory_iterator(a.path())) names.insert(e.path().string());
    return names;
  }
  TempDir a;
};

// A missing last component gives kFileNotFound, a missing or non-directory one before it
// kPathNotFound. Components are checked as they are walked: MAIN.MNU\.. fails although the dots
// would cancel it out, and going above the root is an error, not a stay at the root. The snowman
// directory answers both to its alias SNOW_~1 and to its lossy text snow_. '[' is the character
// right after 'Z', just past the last drive letter.
TEST_F(Resolver, PathsToHostFiles) {
  std::string long_path(300, 'X');
  // One byte more than the 255 that common host file systems allow in a name.
  std::string long_name = "A:\\" + std::string(256, 'N');
  struct Case {
    std::string path;
    int error;
    std::string host;  // relative to the drive's root
  } cases[] = {
      {"A:\\MAIN.MNU", 0, "MAIN.MNU"},
      {"a:\\main.mnu", 0, "MAIN.MNU"},
      {"MAIN.MNU", 0, "MAIN.MNU"},
      {"A:/sub/file.TXT", 0, "sub/File.txt"},
      {"A:\\SUB\\DEEPER\\..\\FILE.TXT", 0, "sub/File.txt"},
      {"A:\\SUB\\.\\..\\MAIN.MNU", 0, "MAIN.MNU"},
      {"A:\\SUB\\", 0, "sub"},
      {"A:\\LONGDI~1\\INNER.TXT", 0, "Long Directory Name/inner.txt"},
      {"A:\\long directory name\\INNER.txt", 0, "Long Directory Name/inner.txt"},
      {"A:\\表\\X.TXT"_sj, 0, "表/x.txt"},  // 表 ends in the byte 0x5C
      {"A:\\ソフト\\y"_sj, 0, "ソフト/y"},
      {"A:\\SNOW_~1\\Y.TXT", 0, "snow\u2603/y.txt"},
      {"A:\\snow_\\y.txt", 0, "snow\u2603/y.txt"},
      {"A:", 0, ""},
      {"A:\\", 0, ""},
      {"A:\\..", dos::kPathNotFound, ""},
      {"A:\\SUB\\..\\..\\MAIN.MNU", dos::kPathNotFound, ""},
      {"..", dos::kPathNotFound, ""},
      {"A:\\MAIN.MNU\\X", dos::kPathNotFound, ""},
      {"A:\\MAIN.MNU\\..", dos::kPathNotFound, ""},
      {"A:\\NOPE\\X", dos::kPathNotFound, ""},
      {"A:\\NOPE", dos::kFileNotFound, ""},
      {"A:\\M*.MNU", dos::kFileNotFound, ""},
      {"[:\\X", dos::kInvalidDrive, ""},
      {"C:\\X", dos::kInvalidDrive, ""},
      {"B:\\X", dos::kNotReady, ""},
      {"A:\\" + long_path, dos::kPathNotFound, ""},
      {long_name, dos::kPathNotFound, ""},
      {"", dos::kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    char host[512] = "";
    int rc = dos::host_path(c.path.c_str(), host, sizeof host);
    EXPECT_EQ(rc, c.error) << c.path;
    if (rc == 0) {
      // An empty host in a successful case stands for the drive's root itself.
      EXPECT_EQ(host, c.host.empty() ? a.path() : a.host(c.host)) << c.path;
    } else {
      EXPECT_EQ(dos::extended_error(), c.error) << c.path;
    }
  }
}

TEST_F(Resolver, RelativePathsStartAtTheDrivesCurrentDirectory) {
  ASSERT_EQ(dos::change_dir("A:\\SUB\\DEEPER"), 0);
  char host[512];
  ASSERT_EQ(dos::host_path("..\\file.txt", host, sizeof host), 0);
  EXPECT_EQ(host, a.host("sub/File.txt"));
  ASSERT_EQ(dos::host_path("A:..\\..\\MAIN.MNU", host, sizeof host), 0);
  EXPECT_EQ(host, a.host("MAIN.MNU"));
  EXPECT_EQ(dos::host_path("..\\..\\..", host, sizeof host), dos::kPathNotFound);
  // The path must not be cut to fit: four bytes cannot hold it, so the call reports an error.
  EXPECT_EQ(dos::host_path("A:\\SUB\\DEEPER", host, 4), dos::kPathNotFound);  // too small a buffer
}

// Every call that could create, rename or move gets every bad path, and the tree is compared once
// at the end. No handle is closed because each create has to fail.
TEST_F(Resolver, BadPathsCreateAndChangeNothing) {
  std::set<std::string> before = tree();
  const char* bad[] = {"A:\\MAIN.MNU\\NEW", "A:\\NOPE\\NEW", "A:\\..\\NEW", "C:\\NEW", "[:\\NEW", "A:\\A*B",
                       "A:\\SUB\\..\\..\\NEW"};
  for (const char* path : bad) {
    int handle;
    EXPECT_NE(dos::make_dir(path), 0) << path;
    EXPECT_NE(dos::create(path, 0, &handle), 0) << path;
    EXPECT_NE(dos::create_new(path, 0, &handle), 0) << path;
    EXPECT_NE(dos::rename("A:\\MAIN.MNU", path), 0) << path;
    EXPECT_NE(dos::change_dir(path), 0) << path;
  }
  EXPECT_EQ(tree(), before);
  char out[64];
  // Drive 1 is A. The empty string means its root, so none of the failed change_dir calls moved
  // the current directory.
  ASSERT_EQ(dos::get_current_dir(1, out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(Resolver, NewNamesAsTheProgramGivesThem) {
  int handle;
  ASSERT_EQ(dos::create("A:\\SUB\\NewFile.Txt", 0, &handle), 0);
  // The close must come before the check, since a created file takes its name only then.
  dos::close(handle);
  EXPECT_TRUE(a.exists("sub/NewFile.Txt"));
  ASSERT_EQ(dos::make_dir("A:\\新しい"_sj), 0);
  EXPECT_TRUE(a.exists("新しい"));
  // An existing name in another case is the same file.
  ASSERT_EQ(dos::create("A:\\SUB\\NEWFILE.TXT", 0, &handle), 0);
  dos::close(handle);
  // The second create resolved to NewFile.Txt and kept that spelling; a file under the new
  // spelling would mean that case was not ignored.
  EXPECT_FALSE(a.exists("sub/NEWFILE.TXT"));
}

}  // namespace
