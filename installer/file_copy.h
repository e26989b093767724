// The installer's file copy: byte for byte through DOS handles, keeping the
// source's date and time, every DOS call made through retrying_call.
#pragma once

#include "installer/disk_errors.h"

namespace installer {

// Results of copy_file_retrying.
enum CopyResult : int {
  kCopied = 0,
  kCopyNoMemory = -1,
  kCopySourceNotOpened = -2,
  kCopyTargetNotCreated = -3,  // also: the target is the source itself
  kCopyShortWrite = -4,
  kCopyTimeNotSet = -5,
};

// size 0: 16384 bytes a read.
int copy_file_retrying(const char* source, const char* target, int size, OnDiskError on_error);

}  // namespace installer
