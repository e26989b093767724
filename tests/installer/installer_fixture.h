// The fixture of the installer's scenario tests: drive A: on a temporary
// directory whose SRC holds the sixteen system files (the current
// directory), the headless machine, and a script of steps that run one by
// one whenever the installer waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_drives.h"

namespace installer_test {

// A step: checks on the screen, then keys typed (the key script of the ui
// tests: <TAB> <RET> <ESC> <CLR> <HOME> <DN> <U> <L> <R>, text as it stands).
struct Step {
  std::function<void()> check;
  std::string keys;
};
Step keys(std::string script);
Step then(std::function<void()> check, std::string script);

// The contents and times that the fixture gives the sixteen files.
std::string system_file_content(int i);
uint16_t system_file_date(int i);
uint16_t system_file_time(int i);

// The host file's DOS date and time.
void host_dos_time(const std::string& host_path, uint16_t* date, uint16_t* time);

// A text as the screen dump shows it (UTF-8) from the CP932 bytes.
std::string utf8(const char* cp932);

// Line 0-3 of the message area, the key-help line and a screen row, as
// UTF-8 with trailing blanks cut.
std::string message(int line);
std::string key_help();
std::string row(int r);

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the sixteen files into a directory of the disk ("" the root).
  void put_system_files(const std::string& dir) const;
  // Runs the installer with the steps; fails the test when steps are left.
  int run(std::vector<Step> steps);
  // Feeds the steps when the program waits (for tests of single routines).
  void script(std::vector<Step> steps);
  void expect_script_done();

  dos_test::TempDir disk;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  int idle_ = 0;
};

}  // namespace installer_test
