// Temporary drive directories for the tests.
#include "tests/support/temp_drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "int21/dos.h"

namespace dos_test {

namespace fs = std::filesystem;

TempDir::TempDir(bool in_memory) {
  // Falls back to the ordinary temporary directory when /dev/shm is absent or not writable.
  std::string parent = in_memory && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path().string();
  std::string base = parent + "/zorva-dos-XXXXXX";
  // mkdtemp writes the chosen name over the X's in base itself, which is why base is read again
  // below.
  char* made = ::mkdtemp(base.data());
  if (!made) ADD_FAILURE() << "mkdtemp failed";
  path_ = fs::canonical(base).string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may have taken rights away with set_mode. The iterator yields a directory before
  // entering it, so adding the owner's rights here lets the walk go in and remove_all empty it.
  for (auto& e : fs::recursive_directory_iterator(path_, ec)) {
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::host(const std::string& rel) const { return path_ + "/" + rel; }

void TempDir::make_file(const std::string& rel, const std::string& content) const {
  fs::create_directories(fs::path(host(rel)).parent_path());
  // An existing file is replaced. The unnamed stream closes at the end of the statement, so the
  // bytes are written out before the return.
  std::ofstream(host(rel), std::ios::binary) << content;
}

void TempDir::make_dir(const std::string& rel) const { fs::create_directories(host(rel)); }

// A file that cannot be opened reads as "", the same as an empty one; exists() tells them apart.
std::string TempDir::content(const std::string& rel) const {
  std::ifstream in(host(rel), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& rel) const {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return ::lstat(host(rel).c_str(), &st) == 0;
}

void TempDir::set_mode(const std::string& rel, unsigned mode) const { ::chmod(host(rel).c_str(), mode); }

void map_drives(const std::string& mapping, const std::string& host_cwd) {
  // ASSERT_EQ returns from this function only; the calling test carries on unless it checks for
  // the failure.
  ASSERT_EQ(platform::dos::configure_drives(mapping.c_str(), host_cwd.c_str()), 0) << mapping;
}

}  // namespace dos_test
