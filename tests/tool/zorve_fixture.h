// The fixture of the menu tool's scenario tests: drive A: on a fresh
// temporary directory holding the example ZORVA.CNF and menus, a fixed
// clock and memory, and a scenario of steps that run one by one whenever
// the program waits with no key left, so that a test can look at the
// screen between keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

namespace tool_test {

// The fixed clock: Saturday 2024-03-09 12:34:56.
inline constexpr const char* kClockText = " 2024-03-09(SA) 12:34:56";
// The memory figure with the fixture's one-paragraph environment.
inline constexpr const char* kMemoryText = "610736";

// A menu for the tests; texts are UTF-8 and are stored as CP932.
struct TestMenu {
  std::string title;
  std::string dir;
  std::string next;
  int colour = 5;
  std::vector<std::pair<std::string, std::string>> items;  // header, command of items 0, 1, ...
};

class ZorveTest : public test_support::TempDrive {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh headless machine, with the fixture's clock and memory.
  static void fresh_machine();

  // Copies an example file (MAIN.MNU, ZORVA.CNF, ...) into the drive.
  void put_example(const std::string& name, const std::string& as = "") const;
  // Writes a menu file name.MNU in the current directory.
  static void write_menu(const std::string& name, const TestMenu& menu);

  // Steps run in order, each when the program waits with no key left; a
  // string step is a key script (tests/support/key_script.h).
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void then(const std::string& script);
  // Runs the menu tool with the arguments (CP932) and the steps; fails the
  // test when steps are left over or the program still waits after them
  // (it is then led out with ESC and f3).
  int run(const std::vector<std::string>& args);
  // The same for any part of the menu tool that reads keys.
  void run_steps(const std::function<void()>& body);

 private:
  std::vector<std::function<void()>> steps_;
};

// Rows of the screen as text (tests/support/screen_picture.h).
std::string rows(int top, int bottom);
// Row 0 with the disk figure and its unit (columns 48-54, which follow the
// host's free space) shown as #######.
std::string title_row();
// The whole screen so, for comparing screens of the window layout taken at
// different times.
std::string whole_screen();
// The UTF-8 text as CP932 bytes.
std::string sj(const std::string& utf8);

}  // namespace tool_test
