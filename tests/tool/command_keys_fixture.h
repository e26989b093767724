// The fixture of the command editor, text import and function-key editor
// tests: the menu tool's fixture (drive A: with the example ZORVA.CNF and
// menus, steps between keys), with the key table and the state that the
// menu tool's start-up leaves, so that its editors can also run on their
// own, and ZORVA.CNF at the path the start-up gives it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/tool/zorve_fixture.h"

namespace cmdkeys_test {

using tool_test::rows;
using tool_test::sj;
using tool_test::TestMenu;

class CommandKeysTest : public tool_test::ZorveTest {
 protected:
  void SetUp() override;

  // Runs a part of the menu tool with the steps.
  void run(const std::function<void()>& body) { run_steps(body); }
  // The menu tool with its arguments, with the steps.
  void run_zorve(const std::vector<std::string>& args);

  // The file's lines without their CR LF ends; fails the test on a bare LF.
  std::vector<std::string> file_lines(const std::string& name) const;
};

// The CP932 bytes as UTF-8.
std::string utf8(const std::string& cp932);

}  // namespace cmdkeys_test
