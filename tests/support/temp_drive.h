// A test fixture: the headless front end and drive A: mapped to a fresh
// temporary directory, with helpers to put files there and read them back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos.h"
#include "platform/headless.h"

namespace test_support {

class TempDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zorva_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::string spec = "A=" + root_.string();
    ASSERT_EQ(platform::dos::configure_drives(spec.c_str(), root_.c_str()), 0);
    platform::headless::install();
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path host(const std::string& name) const { return root_ / name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(host(name).parent_path());
    std::ofstream(host(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }

  std::filesystem::path root_;
};

}  // namespace test_support
