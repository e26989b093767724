// A test fixture: the headless front end and drive A: mapped to a fresh
// temporary directory (the DOS tests' TempDir), which is also the current
// directory; in memory for fixtures that ask (tests that save many files,
// whose flushes to a disk would cost them seconds).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "terminal/headless.h"
#include "tests/support/temp_drives.h"

namespace test_support {

class TempDrive : public ::testing::Test {
 protected:
  explicit TempDrive(bool in_memory = false) : in_memory_(in_memory) {}
  void SetUp() override {
    dir_ = std::make_unique<dos_test::TempDir>(in_memory_);
    dos_test::map_drives("A=" + dir_->path(), dir_->path());
    platform::headless::install();
  }
  void TearDown() override { dir_.reset(); }

  void put(const std::string& name, const std::string& bytes) const { dir_->make_file(name, bytes); }
  std::string get(const std::string& name) const { return dir_->content(name); }
  bool exists(const std::string& name) const { return dir_->exists(name); }
  void erase(const std::string& name) const { std::remove(dir_->host(name).c_str()); }
  std::string host_path(const std::string& name) const { return dir_->host(name); }
  void make_dir(const std::string& name) const { dir_->make_dir(name); }
  void set_mode(const std::string& name, unsigned mode) const { dir_->set_mode(name, mode); }

 private:
  bool in_memory_;
  std::unique_ptr<dos_test::TempDir> dir_;
};

}  // namespace test_support
