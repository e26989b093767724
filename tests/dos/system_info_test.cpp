// The memory chain and the environment block, read through far_copy as on
// DOS, and the window title.
#include "dos/system_info.h"

#include <gtest/gtest.h>

#include <string>

#include "int21/dos_machine.h"
#include "sjis/literal.h"
#include "terminal/headless.h"

namespace {

TEST(SystemInfo, EnvironmentSize) {
  struct Case {
    std::vector<const char*> env;
    unsigned size;
  } cases[] = {
      {{"A=1"}, 16},
      {{}, 16},
      {{"PATH=A:\\ZORVA", "COMSPEC=A:\\COMMAND.COM"}, 48},  // 14 + 1 + 22 + 1, closing NUL at 38
      {{"ABCDEFGHIJKLMN"}, 16},                           // the closing NUL at 15
      {{"ABCDEFGHIJKLMNO"}, 32},                          // at 16
  };
  for (const Case& c : cases) {
    std::vector<const char*> env = c.env;
    env.push_back(nullptr);
    platform::reset_dos_memory(env.data());
    EXPECT_EQ(dos::environment_size(), c.size) << (c.env.empty() ? "" : c.env[0]);
  }
}

TEST(SystemInfo, LastMemoryBlockOfA640KMachine) {
  const char* env[] = {"A=1", nullptr};
  platform::reset_dos_memory(env);
  // The free block above the program ends at A000h; with a one-paragraph
  // environment it is 27681 paragraphs (442,896 bytes).
  EXPECT_EQ(dos::last_memory_block_size(), 27681u);
  uint8_t beyond[4] = {1, 2, 3, 4};
  dos::far_copy(0xFFFF, 0xFFF0, beyond, sizeof beyond);  // past the 640 KB: zeros
  EXPECT_EQ(beyond[0] | beyond[1] | beyond[2] | beyond[3], 0);
  std::vector<std::string> big(600, "VARIABLE_NAME=some value here");
  std::vector<const char*> many;
  for (const std::string& s : big) many.push_back(s.c_str());
  many.push_back(nullptr);
  platform::reset_dos_memory(many.data());  // a 32 KB environment at most, as DOS allows
  EXPECT_LE(dos::environment_size(), 32768u);
  EXPECT_GT(dos::environment_size(), 16000u);
  platform::reset_dos_memory(nullptr);
}

TEST(SystemInfo, WindowTitleWithoutControlBytes) {
  platform::headless::install();
  dos::set_window_title("A:\\メニュー\x1b]0;x\x07"_sj);
  EXPECT_EQ(platform::headless::window_title(), "A:\\メニュー]0;x");
}

}  // namespace
