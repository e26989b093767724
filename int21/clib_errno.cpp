// The C library's errno with the DOS compilers' numbers, the DOS error each
// failed DOS call maps to, and the library's message texts.
#include "int21/clib.h"

namespace platform::clib {

namespace {

int g_errno = 0;

struct MessageRow {
  int err;
  const char* text;
};
constexpr MessageRow kMessages[] = {
    {0, "Error 0"},
    {kENOENT, "No such file or directory"},
    {kE2BIG, "Arg list too long"},
    {kENOEXEC, "Exec format error"},
    {kEBADF, "Bad file number"},
    {kENOMEM, "Not enough core"},
    {kEACCES, "Permission denied"},
    {kEEXIST, "File exists"},
    {kEXDEV, "Cross-device link"},
    {kEINVAL, "Invalid argument"},
    {kEMFILE, "Too many open files"},
    {kENOSPC, "No space left on device"},
    {kEDOM, "Math argument"},
    {kERANGE, "Result too large"},
};

}  // namespace

int& errno_ref() { return g_errno; }

const char* strerror_text(int err) {
  for (const MessageRow& row : kMessages) {
    if (row.err == err) return row.text;
  }
  return "Unknown error";
}

std::string error_text(int err) {
  std::string critical = platform::dos::critical_failure_text();
  if (!critical.empty() && errno_of_dos_error(platform::dos::extended_error()) == err) return critical;
  return strerror_text(err);
}

int errno_of_dos_error(int dos_error) {
  using namespace platform::dos;
  switch (dos_error) {
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidDrive:
    case kNoMoreFiles: return kENOENT;
    case kTooManyOpenFiles: return kEMFILE;
    case kInvalidHandle: return kEBADF;
    case kNotEnoughMemory: return kENOMEM;
    case kNotSameDevice: return kEXDEV;
    case kFileExists: return kEEXIST;
    case kDiskFull: return kENOSPC;
    default: break;
  }
  // Access denied, the current directory, and everything DOS reports after
  // a critical error (write protect to general failure) deny access.
  bool denied = dos_error == kAccessDenied || dos_error == kRemoveCurrentDir || dos_error == kCannotMake ||
                (dos_error >= kWriteProtected && dos_error <= 36) || dos_error == kFailedCritical;
  return denied ? kEACCES : kEINVAL;
}

int set_errno_from_dos(int dos_error) {
  if (dos_error != 0) g_errno = errno_of_dos_error(dos_error);
  return dos_error;
}

}  // namespace platform::clib
