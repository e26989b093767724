// The fixture of the command editor, text import and function-key editor
// tests: drive A: on a fresh temporary directory holding the example
// ZORVA.CNF, the menu tool's key table and state as a start leaves them,
// and steps that run one by one whenever the program waits with no key
// left, so that a test can look at the screen between keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

namespace cmdkeys_test {

// A menu for the tests; texts are UTF-8 and are stored as CP932.
struct TestMenu {
  std::string title;
  std::string dir;
  std::vector<std::pair<std::string, std::string>> items;  // header, command of items 0, 1, ...
};

class CommandKeysTest : public test_support::TempDrive {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a menu file name.MNU in the current directory.
  static void write_menu(const std::string& name, const TestMenu& menu);
  // The file's lines without their CR LF ends; fails the test on a bare LF.
  std::vector<std::string> file_lines(const std::string& name) const;

  // Steps run in order, each when the program waits with no key left; a
  // string step is a key script (tests/ui/key_script.h, and <RU> <RD> for
  // ROLL UP and ROLL DOWN).
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void then(const std::string& script);
  // Runs the body with the steps; fails the test when steps are left over
  // or the program still waits after them (it is then led out with ESC
  // and f3).
  void run(const std::function<void()>& body);
  // The menu tool with its arguments, with the steps.
  void run_zorve(const std::vector<std::string>& args);

 private:
  std::vector<std::function<void()>> steps_;
};

// Rows of the screen as text (tests/ui/screen_picture.h).
std::string rows(int top, int bottom);
// The UTF-8 text as CP932 bytes, and back.
std::string sj(const std::string& utf8);
std::string utf8(const std::string& cp932);

}  // namespace cmdkeys_test
