// Mounts of the tests' own, for the faults that only a real file system
// gives: a small tmpfs (a disk that fills up) and a read-only bind mount (a
// write-protected drive). Making them needs root with mount rights, so each
// call says whether the mount was made and a test skips when it was not.
// The mount goes with the object, or earlier with unmount().
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace test_support {

// tmpfs counts whole pages of 4096 bytes.
inline constexpr int kPage = 4096;

// Why a mount was refused, for GTEST_SKIP: "what was refused (errno text)".
inline std::string refused(const char* what) { return std::string(what) + " was refused (" + std::strerror(errno) + ")"; }

class Mount {
 public:
  Mount() = default;
  ~Mount() { unmount(); }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  // A tmpfs with the options `size` ("size=8k") at the host directory at.
  bool tmpfs(const std::string& at, const char* size);
  // The host directory source at the host directory at, read-only.
  bool read_only(const std::string& source, const std::string& at);
  // The bind mount read-only again, or writable.
  bool set_read_only(bool read_only) const;
  void unmount();

 private:
  std::string at_;  // empty while nothing is mounted
};

}  // namespace test_support
