// The current drive and directory, and paths converted between long and
// short names.
#include "dos/directories.h"

#include <gtest/gtest.h>

#include <string>

#include "int21/dos.h"
#include "sjis/literal.h"
#include "tests/support/temp_drives.h"

namespace {

using dos_test::TempDir;

// Runs the directory and path-name calls against a real host tree mapped as DOS drives. SetUp
// fills the directory behind A: with long, short and Japanese names and leaves the one behind C:
// empty. Inside a test the current drive and directory carry over from one call to the next, so
// the order of the calls matters.
class Directories : public ::testing::Test {
 protected:
  void SetUp() override {
    a.make_file("Program Files/Menu Data/main.mnu");
    a.make_file("SUB/MAIN.MNU");
    a.make_file("日本語のフォルダ/x");
    dos_test::map_drives("A=" + a.path() + ";C=" + c.path(), a.path());
  }
  TempDir a;
  TempDir c;
};

TEST_F(Directories, ChangeDirSelectsTheDriveFirst) {
  EXPECT_EQ(dos::change_dir("c:\\"), 0);
  EXPECT_EQ(platform::dos::current_drive(), 2);
  EXPECT_EQ(dos::change_dir("A:\\NOPE"), platform::dos::kPathNotFound);
  EXPECT_EQ(platform::dos::current_drive(), 0);  // the drive stays changed
  EXPECT_EQ(dos::change_dir("A:\\program files\\MENUDA~1"), 0);
  char cwd[dos::kCurrentDirSize];
  EXPECT_STREQ(dos::get_current_dir(cwd), "A:\\Program Files\\Menu Data");
  EXPECT_EQ(dos::change_dir(".."), 0);
  EXPECT_STREQ(dos::get_current_dir(cwd), "A:\\Program Files");
  // "A:\Program Files" needs 17 bytes with its NUL, so 12 are too few.
  char small[12];
  EXPECT_STREQ(dos::get_current_dir(small, sizeof small), "A:\\");  // only the drive when it does not fit
}

TEST_F(Directories, ShortAndLongPathNames) {
  // A part that is already short keeps the caller's case (sub), while the long form takes the case
  // on disk (SUB). The null rows are a missing directory, a path without a drive and a missing
  // file.
  struct Case {
    const char* path;
    const char* short_name;  // null: none
    const char* long_name;
  } cases[] = {
      {"A:\\Program Files\\Menu Data\\main.mnu", "A:\\PROGRA~1\\MENUDA~1\\main.mnu",
       "A:\\Program Files\\Menu Data\\main.mnu"},
      {"A:\\PROGRA~1\\MENUDA~1", "A:\\PROGRA~1\\MENUDA~1", "A:\\Program Files\\Menu Data"},
      {"A:\\sub\\main.mnu", "A:\\sub\\main.mnu", "A:\\SUB\\MAIN.MNU"},
      {"A:\\日本語のフォルダ"_sj, "A:\\日本語~1"_sj, "A:\\日本語のフォルダ"_sj},
      {"A:\\", "A:\\", "A:\\"},
      {"A:", "A:\\", "A:\\"},
      {"A:\\NOPE\\X", nullptr, nullptr},
      {"\\SUB", nullptr, nullptr},
      {"C:\\X", nullptr, nullptr},
  };
  for (const Case& tc : cases) {
    char out[261];
    // Both calls get the same buffer, so the short result is checked before the second call.
    const char* s = dos::short_path_name(out, sizeof out, tc.path);
    EXPECT_STREQ(s, tc.short_name) << tc.path;
    const char* l = dos::long_path_name(out, sizeof out, tc.path);
    EXPECT_STREQ(l, tc.long_name) << tc.path;
  }
  // The long form takes 27 bytes with its NUL; the call returns null instead of a cut path.
  char small[16];
  EXPECT_EQ(dos::long_path_name(small, sizeof small, "A:\\PROGRA~1\\MENUDA~1"), nullptr);
}

}  // namespace
