// The end of a program: the line kept for after the exit reaches standard
// error in the locale's charset.
#include "platform/session.h"

#include <gtest/gtest.h>

#include <clocale>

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

}  // namespace
