// ZORVL run in-process on a temporary drive: the options, which files go
// and which stay, and the lines it prints.
#include "initializer/zorvl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "terminal/headless.h"
#include "tests/support/temp_drive.h"

namespace {

// Each test starts from files put on the temporary drive, runs the program in-process through
// run(), then checks its exit status, its captured text and which files are left.
class Zorvl : public test_support::TempDrive {
 protected:
  int run(std::vector<std::string> args) {
    // The name goes in before any pointer is taken: a later insert would move the strings and
    // leave argv pointing at stale buffers.
    args.insert(args.begin(), "ZORVL");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null is not counted in argc, which comes from args alone.
    argv.push_back(nullptr);
    return initializer::run_zorvl(static_cast<int>(args.size()), argv.data());
  }
  std::string out() const { return platform::headless::printed_text(); }
};

const char* const kBanner = "ZORVA INITIALIZER ZORVL VER.2.54";

TEST_F(Zorvl, DeletesTheTemporaryFilesOnly) {
  const char* gone[] = {"ZORVA.BAT", "ZORVA1.BAT", "ZORVA123.BAT", "ZORVA01.$A$", "ZORVA.$B$", "zorva9.$c$"};
  // Near misses: ZORV.BAT is a letter short, XZORVA.BAT has one too many in front, and ZORVA1.$D$
  // differs from a deleted name only in its extension.
  const char* kept[] = {"ZORVAXYZ.TXT", "MENU001.BAT", "ZORVA.CNF", "ZORV.BAT", "ZORVA1.$D$", "XZORVA.BAT"};
  for (const char* n : gone) put(n, "data");
  for (const char* n : kept) put(n, "data");
  make_dir("ZORVA2.BAT");  // a directory is no file
  EXPECT_EQ(run({}), 0);
  for (const char* n : gone) EXPECT_FALSE(exists(n)) << n;
  for (const char* n : kept) EXPECT_TRUE(exists(n)) << n;
  EXPECT_TRUE(exists("ZORVA2.BAT"));
  // rfind from position 0 can match only at the very start, so nothing may be printed before the
  // banner.
  EXPECT_EQ(out().rfind(kBanner, 0), 0u) << out();
  EXPECT_NE(out().find("\nSUCCESSFULLY INITIALIZED\n"), std::string::npos);
}

TEST_F(Zorvl, ReadOnlyFilesGoToo) {
  put("TEMP/ZORVA123.$A$", "x");
  set_mode("TEMP/ZORVA123.$A$", 0444);
  EXPECT_EQ(run({"/t=A:\\TEMP"}), 0);
  EXPECT_FALSE(exists("TEMP/ZORVA123.$A$"));
}

TEST_F(Zorvl, AnotherLinkToADeletedFileKeepsItsData) {
  put("ZORVA1.BAT", "keep me");
  // Both names share one file's data, so emptying or overwriting ZORVA1.BAT before removing it
  // would show up in SAVED.TXT.
  std::filesystem::create_hard_link(host_path("ZORVA1.BAT"), host_path("SAVED.TXT"));
  EXPECT_EQ(run({}), 0);
  EXPECT_FALSE(exists("ZORVA1.BAT"));
  EXPECT_EQ(get("SAVED.TXT"), "keep me");
}

TEST_F(Zorvl, TrailingBackslashMakesNoDifference) {
  for (const char* dir : {"A:\\TEMP", "A:\\TEMP\\"}) {
    put("TEMP/ZORVA1.BAT", "x");
    put("ZORVA1.BAT", "x");
    // An argument without a slash is passed over and does not change the exit status.
    EXPECT_EQ(run({"ignored", std::string("/T=") + dir}), 0);
    EXPECT_FALSE(exists("TEMP/ZORVA1.BAT")) << dir;
    EXPECT_TRUE(exists("ZORVA1.BAT")) << dir;  // A:\ was not looked at
  }
}

TEST_F(Zorvl, LaterDirectoryReplacesAnEarlierOne) {
  put("ONE/ZORVA1.BAT", "x");
  put("TWO/ZORVA1.BAT", "x");
  EXPECT_EQ(run({"/T=A:\\ONE", "/T=A:\\TWO"}), 0);
  EXPECT_TRUE(exists("ONE/ZORVA1.BAT"));
  EXPECT_FALSE(exists("TWO/ZORVA1.BAT"));
}

TEST_F(Zorvl, BadOptionsDeleteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"/X"}, "\a>>> missing parameter /X\n"},
      {{"/T=A:\\", "/K"}, "\a>>> missing parameter /K\n"},
      {{"/T" + std::string(82, 'D')}, "\a>>> missing parameter /T" + std::string(82, 'D') + "\n"},
      {{"/T=" + std::string(82, 'D')}, "\a>>> directory too long /T=" + std::string(82, 'D') + "\n"},
  };
  for (const auto& c : cases) {
    put("ZORVA1.BAT", "x");
    platform::headless::install();
    EXPECT_EQ(run(c.args), 1);
    EXPECT_TRUE(exists("ZORVA1.BAT"));
    EXPECT_NE(out().find(c.line), std::string::npos) << out();
    EXPECT_EQ(out().find("SUCCESSFULLY"), std::string::npos);
  }
}

TEST_F(Zorvl, DirectoryOfEightyOneBytesIsTaken) {
  // "A:\" is 3 bytes and the name 78, 81 in all; one byte more, 82, is refused as too long in
  // BadOptionsDeleteNothing.
  std::string dir = "A:\\" + std::string(78, 'D');
  make_dir(std::string(78, 'D'));
  EXPECT_EQ(run({"/T=" + dir}), 0);
  EXPECT_NE(out().find("SUCCESSFULLY INITIALIZED"), std::string::npos);
}

// A directory that cannot be searched is a failure, never a success line:
// one that is not there, a file, a drive that is not mapped; '/' separates
// as '\' does (so the shell needs no quoting).
TEST_F(Zorvl, ADirectoryThatIsNotThereIsAFailure) {
  put("FILE", "x");
  make_dir("TEMP");
  struct Case {
    std::string dir;
    std::string error;  // empty: success
  } cases[] = {
      {"A:\\NONE", "zorvl: /T=A:\\NONE: no such directory\n"},
      {"A:\\NONE\\DEEPER", "zorvl: /T=A:\\NONE\\DEEPER: no such directory\n"},
      {"A:\\FILE", "zorvl: /T=A:\\FILE: no such directory\n"},
      {"Q:\\TEMP", "zorvl: /T=Q:\\TEMP: the drive is not mapped (see ZORVA_DRIVES)\n"},
      {"A:/TEMP", ""},
      {"A:/TEMP/", ""},
      {"A:/", ""},
  };
  for (const Case& c : cases) {
    // Put back for each case, since a successful one deletes one of the two.
    put("TEMP/ZORVA1.BAT", "x");
    put("ZORVA1.BAT", "x");
    // A fresh terminal for each case, so that an earlier error cannot show up in a case that
    // expects none.
    platform::headless::install();
    EXPECT_EQ(run({"/T=" + c.dir}), c.error.empty() ? 0 : 1) << c.dir;
    EXPECT_EQ(platform::headless::error_bytes(), c.error) << c.dir;
    EXPECT_EQ(out().find("SUCCESSFULLY") != std::string::npos, c.error.empty()) << c.dir;
    // The file in TEMP stays after a failure, and also for A:/, because the search does not go
    // down into subdirectories.
    EXPECT_EQ(exists("TEMP/ZORVA1.BAT"), !c.error.empty() || c.dir == "A:/") << c.dir;
    // Only A:/ clears the root; a failed directory such as Q:\TEMP does not fall back to it.
    EXPECT_EQ(exists("ZORVA1.BAT"), c.dir != "A:/") << c.dir;
  }
}

}  // namespace
