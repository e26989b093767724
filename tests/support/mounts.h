// Real mounts for the tests of full disks and write-protected drives: a
// small tmpfs over a directory, or a read-only bind mount of one directory
// over another. They need root (CI runs as root); each call says whether
// the mount was made, so that a test can be skipped where it was refused.
// The mount goes with the object.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace test_support {

// tmpfs counts whole pages of 4096 bytes.
inline constexpr int kPage = 4096;

class TestMount {
 public:
  TestMount() = default;
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  ~TestMount() { unmount(); }

  // A tmpfs of `size` ("size=16k") at the directory.
  bool tmpfs(const std::string& at, const char* size) {
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size) != 0) return false;
    at_ = at;
    return true;
  }
  // The source directory, read-only, at the directory.
  bool read_only_bind(const std::string& source, const std::string& at) {
    if (::mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    at_ = at;
    return remount(true);
  }
  // A bind mount made writable again, or read-only again.
  bool remount(bool read_only) {
    unsigned long flags = MS_BIND | MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return ::mount(nullptr, at_.c_str(), nullptr, flags, nullptr) == 0;
  }
  void unmount() {
    if (!at_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
    at_.clear();
  }

 private:
  std::string at_;
};

// The reason a mount was refused, for GTEST_SKIP.
inline std::string refused(const char* what) { return std::string(what) + " was refused (" + std::strerror(errno) + ")"; }

}  // namespace test_support
