// A test fixture: the headless front end and drive A: mapped to a fresh
// temporary directory (the DOS tests' TempDir), which is also the current
// directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless.h"
#include "tests/support/temp_drives.h"

namespace test_support {

class TempDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<dos_test::TempDir>();
    dos_test::map_drives("A=" + dir_->path(), dir_->path());
    platform::headless::install();
  }
  void TearDown() override { dir_.reset(); }

  void put(const std::string& name, const std::string& bytes) const { dir_->make_file(name, bytes); }
  std::string get(const std::string& name) const { return dir_->content(name); }
  bool exists(const std::string& name) const { return dir_->exists(name); }
  std::string host_path(const std::string& name) const { return dir_->host(name); }
  void make_dir(const std::string& name) const { dir_->make_dir(name); }
  void set_mode(const std::string& name, unsigned mode) const { dir_->set_mode(name, mode); }

 private:
  std::unique_ptr<dos_test::TempDir> dir_;
};

}  // namespace test_support
