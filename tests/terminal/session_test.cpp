// The end of a program: the line kept for after the exit reaches standard
// error in the locale's charset.
#include "terminal/session.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "int21/dos.h"
#include "tests/support/temp_drives.h"
#include "sjis/literal.h"

namespace {

TEST(EndProgram, WritesTheLineKeptForAfterTheExit) {
  EXPECT_EXIT(
      {
        std::setlocale(LC_ALL, "C.UTF-8");
        platform::print_after_exit("first"_sj);
        platform::print_after_exit("パラメータエラー /X"_sj);
        platform::end_program(1);
      },
      ::testing::ExitedWithCode(1), "^パラメータエラー /X\n$");
  EXPECT_EXIT(platform::end_program(3), ::testing::ExitedWithCode(3), "^$");
}

// A line about a file names the host file that the DOS path stands for.
TEST(EndProgram, TheLineNamesTheHostFile) {
  EXPECT_EXIT(
      {
        std::setlocale(LC_ALL, "C.UTF-8");
        platform::dos::configure_drives("A=/", "/");
        platform::print_after_exit("A:\\ETC\\NONE.CNF ファイル読み込みエラー 2"_sj, "A:\\ETC\\NONE.CNF");
        platform::end_program(1);
      },
      ::testing::ExitedWithCode(1), "^A:.ETC.NONE.CNF ファイル読み込みエラー 2 \\(/etc/NONE.CNF\\)\n$");
}

// Starts as zorvx with one argument typed in UTF-8 and prints the bytes the
// program gets, in hexadecimal, on standard error.
[[noreturn]] void start_and_print_argument(const char* typed) {
  setenv("LC_ALL", "C.UTF-8", 1);
  std::string arg0 = "zorvx";
  std::string arg1 = typed;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  platform::start(2, argv, platform::Frontend::Stdout);
  for (const char* p = platform::dos_arguments()[1]; *p; ++p) std::fprintf(stderr, "%02X", *p & 0xFF);
  std::exit(0);
}

// Arguments typed in UTF-8 reach the program in CP932, each character as
// a code the screen takes.
TEST(Start, ArgumentsArriveInTheScreensCodes) {
  EXPECT_EXIT(start_and_print_argument("髙橋Ⅰ.TXT"), ::testing::ExitedWithCode(0), "^EEE08BB487542E545854$");
}

// Starts with the rules of a program, in dir with HOME at dir/home and A:
// mapped to dir, and exits 0 when the argument reaches the program as
// `expected` (else 1, printing what it got).
[[noreturn]] void start_with_argument(const std::string& dir, const platform::PathArguments& rules,
                                      const std::string& typed, const std::string& expected) {
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("HOME", (dir + "/home").c_str(), 1);
  setenv("ZORVA_DRIVES", ("A=" + dir).c_str(), 1);
  if (chdir(dir.c_str()) != 0) std::exit(2);
  std::string arg0 = "zorve";
  std::string arg1 = typed;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  platform::start(2, argv, platform::Frontend::Stdout, rules);
  std::string got = platform::dos_arguments()[1];
  std::fprintf(stderr, "%s -> %s (expected %s)\n", typed.c_str(), got.c_str(), expected.c_str());
  std::exit(got == expected ? 0 : 1);
}

// A mapped directory that is not there, or is no directory, is said at
// start-up as a disk image that cannot be used is.
[[noreturn]] void start_with_drives(const char* mapping) {
  setenv("ZORVA_DRIVES", mapping, 1);
  std::string arg0 = "zorvt";
  char* argv[] = {arg0.data(), nullptr};
  platform::start(1, argv, platform::Frontend::Stdout);
  std::exit(0);
}

TEST(Start, MappedDirectoriesThatCannotBeUsedAreNotReady) {
  EXPECT_EXIT(start_with_drives("A=/tmp;B=/no/such/dir;C=/dev/null"), ::testing::ExitedWithCode(0),
      "^B: is not ready: /no/such/dir: no such directory\nC: is not ready: /dev/null: not a directory\n$");
}

// Host paths among the arguments that name files reach the programs as DOS
// paths: relative ones from the working directory whether they exist or
// not, "~/" from the home directory, absolute ones through the drive that
// holds them or a drive of their own; a '/'-leading argument that names no
// host file stays the option it looks like, and DOS paths (with '/' too)
// stay as they are.
TEST(Start, HostPathArgumentsBecomeDosPaths) {
  dos_test::TempDir t;
  t.make_dir("menus");
  t.make_dir("home");
  t.make_file("menus/MAIN.MNU");
  dos_test::TempDir other;  // held by no drive
  other.make_file("IN.TXT");
  static const char* const kZorve[] = {"/H=", "/F", "/K", nullptr};
  static const char* const kZorvl[] = {"/T=", nullptr};
  const platform::PathArguments zorve{kZorve, true, "MNU"};
  const platform::PathArguments zorvl{kZorvl, true, nullptr};
  const platform::PathArguments zorvx{nullptr, true, "MNU"};
  // The program's own directory takes B:, so a drive of its own is C:.
  struct Case {
    const platform::PathArguments& rules;
    std::string typed;
    std::string expected;
  } cases[] = {
      {zorve, "menus/MAIN", "A:\\MENUS\\MAIN"},
      {zorve, "./menus/MAIN", "A:\\MENUS\\MAIN"},
      {zorve, "menus/../menus/MAIN.MNU", "A:\\MENUS\\MAIN.MNU"},
      {zorve, "new/MAIN", "A:\\new\\MAIN"},  // not there: still below the working directory
      {zorve, "~/MAIN", "A:\\HOME\\MAIN"},
      {zorve, t.host("menus/MAIN"), "A:\\MENUS\\MAIN"},
      {zorve, other.host("MAIN"), "C:\\MAIN"},
      {zorve, "MAIN", "MAIN"},
      {zorve, "MENUS\\MAIN", "MENUS\\MAIN"},
      {zorve, "A:/MENUS/MAIN", "A:/MENUS/MAIN"},
      {zorve, "/X", "/X"},
      {zorve, "/F", "/F"},
      {zorve, "/proc", "C:\\"},  // an existing host directory
      {zorve, "/H=./menus", "/H=A:\\MENUS"},
      {zorve, "/h=~/", "/h=A:\\HOME"},
      {zorve, "/H=A:/MENUS", "/H=A:/MENUS"},
      {zorvl, "/T=" + other.path(), "/T=C:\\"},
      {zorvl, "/t=./tmp", "/t=A:\\tmp"},
      {zorvl, "/X", "/X"},
      {zorvx, other.host("IN.TXT"), "C:\\IN.TXT"},
      {zorvx, "../" + t.path().substr(t.path().rfind('/') + 1) + "/OUT", "A:\\OUT"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(start_with_argument(t.path(), c.rules, c.typed, c.expected), ::testing::ExitedWithCode(0), "")
        << c.typed;
  }
}

}  // namespace
