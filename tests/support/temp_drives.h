// Temporary host directories mapped as DOS drives, for the tests of the DOS
// services and of everything built on them.
#pragma once

#include <string>

namespace dos_test {

// A fresh directory under the host's temporary directory (or in memory,
// /dev/shm, where asked and the machine has it), removed with everything in
// it at the end of the test.
class TempDir {
 public:
  explicit TempDir(bool in_memory = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The host path of a name relative to the directory (UTF-8).
  std::string host(const std::string& rel) const;
  void make_file(const std::string& rel, const std::string& content = "") const;
  void make_dir(const std::string& rel) const;
  std::string content(const std::string& rel) const;
  bool exists(const std::string& rel) const;
  // chmod of a relative name (for example 0444: read-only).
  void set_mode(const std::string& rel, unsigned mode) const;

 private:
  std::string path_;
};

// configure_drives with the given text, the current directory at host_cwd;
// fails the test when the text is refused.
void map_drives(const std::string& mapping, const std::string& host_cwd);

}  // namespace dos_test
