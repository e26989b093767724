// The numbers that DOS calls answer with and that directory entries hold:
// the error codes (the AX of a failed call) and the attribute bits. Shared by
// the DOS services (int21/dos.h) and the FAT volumes of disk images
// (diskimage/image_volume.h), which answer in the same codes.
#pragma once

namespace platform::dos {

enum Error : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kRemoveCurrentDir = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kDiskFull = 39,  // DOS 4+: insufficient disk space
  kFileExists = 80,
  kCannotMake = 82,
  kFailedCritical = 83,
};

// Attribute bits.
enum Attribute : int {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

}  // namespace platform::dos
