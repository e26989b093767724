// Host errno to DOS error, the extended error and the critical-error hook.
#include "int21/dos_errors.h"

#include <cerrno>

#include "int21/dos.h"

namespace platform::dos {

namespace {

// Only fail() writes this, so a call that succeeds leaves the previous error readable.
int g_extended_error = 0;
CriticalHandler g_handler = nullptr;
// The critical error of the last failed call, while it is the last.
struct LastCritical {
  // While this is false, code and drive may still hold the values of an earlier critical error.
  bool current = false;
  int code = 0;
  int drive = 0;
} g_last_critical;

// Host errors that are ordinary DOS errors, one row each.
struct ErrorRow {
  int host;
  int dos;
};
constexpr ErrorRow kErrorRows[] = {
    {ENOENT, kFileNotFound},      {ENOTDIR, kPathNotFound},     {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},       {EACCES, kAccessDenied},      {EPERM, kAccessDenied},
    {EISDIR, kAccessDenied},      {ENOTEMPTY, kAccessDenied},   {EBUSY, kAccessDenied},
    {ETXTBSY, kAccessDenied},     {ENOSPC, kDiskFull},          {EDQUOT, kDiskFull},
    {EEXIST, kFileExists},        {EMFILE, kTooManyOpenFiles},  {ENFILE, kTooManyOpenFiles},
    {EXDEV, kNotSameDevice},      {ENOMEM, kNotEnoughMemory},   {EBADF, kInvalidHandle},
    {EINVAL, kInvalidFunction},
};

// The extended error that DOS reports after each critical-error code.
int error_of_critical(int code) {
  switch (code) {
    case kCriticalWriteProtect: return kWriteProtected;
    case kCriticalUnknownUnit: return kInvalidDrive;
    case kCriticalNotReady: return kNotReady;
    case kCriticalWriteFault: return kWriteFault;
    case kCriticalReadFault: return kReadFault;
    default: return kGeneralFailure;
  }
}

}  // namespace

void set_critical_handler(CriticalHandler handler) { g_handler = handler; }

int extended_error() { return g_extended_error; }

// Clearing the flag here makes an ordinary failure end the report of an earlier critical one.
int fail(int error) {
  g_extended_error = error;
  g_last_critical.current = false;
  return error;
}

// Both outputs are written even when the result is false, so test the result before using them.
bool last_failure_critical(int* code, int* drive) {
  *code = g_last_critical.code;
  *drive = g_last_critical.drive;
  return g_last_critical.current;
}

int device_error_word(int drive, Access access) {
  // The fixed bits give 0x38 | 6 = 0x3E, and a write adds bit 0: a write on drive 2 yields 0x3F02,
  // a read 0x3E02.
  int ah = 0x38 | (3 << 1) | (access == Access::Write ? 1 : 0);
  return ah << 8 | (drive & 0xFF);
}

int fail_critical(int code, int drive, Access access) {
  // fail() must come before the record is set, since it clears the flag.
  int error = fail(error_of_critical(code));
  g_last_critical = LastCritical{true, code, drive};
  // Told last, so that the handler already sees the new extended error and critical record. If it
  // causes another failure, those globals change, but the local `error` is still what the caller
  // gets.
  if (g_handler) g_handler(code, device_error_word(drive, access));
  return error;
}

int fail_host(int host_errno, int drive, Access access) {
  switch (host_errno) {
    case EROFS: return fail_critical(kCriticalWriteProtect, drive, access);
    case EIO:
      return fail_critical(access == Access::Write ? kCriticalWriteFault : kCriticalReadFault, drive,
                           access);
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOMEDIUM: return fail_critical(kCriticalNotReady, drive, access);
    default: break;
  }
  // Reached only by errnos that raise no critical error; one without a row ends as kAccessDenied.
  for (const ErrorRow& row : kErrorRows) {
    if (row.host == host_errno) return fail(row.dos);
  }
  return fail(kAccessDenied);
}

}  // namespace platform::dos
