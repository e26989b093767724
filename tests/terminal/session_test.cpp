// The end of a program: the line kept for after the exit reaches standard
// error in the locale's charset.
#include "terminal/session.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "int21/dos.h"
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

}  // namespace
