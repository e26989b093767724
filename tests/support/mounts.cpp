// The tests' mounts over mount(2); a failed step leaves nothing mounted.
#include "tests/support/mounts.h"

#include <sys/mount.h>

namespace test_support {

bool Mount::tmpfs(const std::string& at, const char* size) {
  // at_ remembers a single mount, so an earlier one has to go before its path is overwritten.
  unmount();
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size) != 0) return false;
  at_ = at;
  return true;
}

bool Mount::read_only(const std::string& source, const std::string& at) {
  unmount();
  if (::mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // Set before the remount, since set_read_only and the unmount after a failure both work on at_.
  at_ = at;
  if (set_read_only(true)) return true;
  unmount();
  return false;
}

bool Mount::set_read_only(bool read_only) const {
  // With MS_BIND the remount changes this mount point alone, leaving the source directory
  // writable.
  unsigned long flags = MS_BIND | MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  return !at_.empty() && ::mount(nullptr, at_.c_str(), nullptr, flags, nullptr) == 0;
}

void Mount::unmount() {
  if (at_.empty()) return;
  ::umount2(at_.c_str(), MNT_DETACH);
  at_.clear();
}

}  // namespace test_support
