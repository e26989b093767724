// Every search and file operation of the installer runs through
// retrying_call: when the operation fails, the disk-error callback decides
// whether it is tried again (after a critical error the user may retry) or
// its failed result is handed back.
#pragma once

#include "installer/disk_errors.h"

namespace installer {

// op() performs the call; failed(result) tells whether it failed.
template <typename Op, typename Failed>
auto retrying_call(Op op, Failed failed, OnDiskError on_error) {
  for (;;) {
    auto result = op();
    if (!failed(result) || on_error() != kRetry) return result;
  }
}

// A call that returns 0, or an error code when it fails.
template <typename Op>
int retrying_status(Op op, OnDiskError on_error) {
  return retrying_call(op, [](int r) { return r != 0; }, on_error);
}

// A call that returns a pointer, null when it fails.
template <typename Op>
auto retrying_pointer(Op op, OnDiskError on_error) {
  return retrying_call(op, [](auto* p) { return p == nullptr; }, on_error);
}

// A call that returns a count: anything but `expected` is a failure.
template <typename Op>
int retrying_count(Op op, int expected, OnDiskError on_error) {
  return retrying_call(op, [expected](int r) { return r != expected; }, on_error);
}

}  // namespace installer
