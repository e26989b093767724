// The one boundary where host failures become DOS errors: the extended error
// of the last failed call (INT 21h AH=59h) and the critical errors that DOS
// would have passed to INT 24h.
//
// A read-only file system is a write-protected disk, a mapped drive whose
// directory is missing is a drive that is not ready, and an I/O error is a
// read or write fault: those fail the call with the matching extended error
// after the critical-error handler (when one is installed) has been told.
// Every other host failure is an ordinary DOS error code.
#pragma once

namespace platform::dos {

enum class Access { Read, Write };

// Records a DOS error as the extended error of the failed call; returns it.
int fail(int error);

// A critical error on a drive (0 = A:): tells the handler, records the
// extended error that goes with the code and returns it.
int fail_critical(int code, int drive, Access access);

// Whether the last failed call failed with a critical error, and which
// (its code and drive).
bool last_failure_critical(int* code, int* drive);

// A host errno from an operation on a drive: raises the critical error that
// it stands for, or returns the ordinary DOS error.
int fail_host(int host_errno, int drive, Access access);

// The device error word that DOS passes in AX to INT 24h: AH bit 0 set for a
// write, bits 1-2 the area (3 = data), bits 3-5 fail, retry and ignore
// allowed; AL the drive.
int device_error_word(int drive, Access access);

}  // namespace platform::dos
