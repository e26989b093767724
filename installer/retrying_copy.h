// The installer's file copy: byte for byte through DOS handles, keeping the
// source's date and time, every DOS call made through retrying_call. The
// target is replaced whole or not at all (int21/dos.h): after any
// failure but kCopyTimeNotSet it is as it was before the copy, and errno
// says why (ENOSPC for a full disk).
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

// How the target is made.
struct CopyTarget {
  bool fresh = false;  // only as a new file: kCopyTargetNotCreated (EEXIST) when the name is taken
  bool flush = false;  // on the disk when the copy returns, even a new file
};

// size 0: 16384 bytes a read.
int copy_file_retrying(const char* source, const char* target, int size, OnDiskError on_error,
                       CopyTarget how = CopyTarget());

}  // namespace installer
