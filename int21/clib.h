// The DOS C library as the programs use it: errno with the DOS compilers'
// numbers (2 = no such file, 13 = access denied, ...), its message texts,
// buffered streams in text and binary mode over DOS handles (text mode
// writes CR LF for '\n', reads CR LF back as '\n' and stops at Ctrl+Z), the
// current directory of a drive and the find-first of a file.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "int21/dos.h"

namespace platform::clib {

enum Errno : int {
  kENOENT = 2,
  kE2BIG = 7,
  kENOEXEC = 8,
  kEBADF = 9,
  kENOMEM = 12,
  kEACCES = 13,
  kEEXIST = 17,
  kEXDEV = 18,
  kEINVAL = 22,
  kEMFILE = 24,
  kENOSPC = 28,
  kEDOM = 33,
  kERANGE = 34,
};

// The library's errno, set by every failing call below.
int& errno_ref();
inline int last_errno() { return errno_ref(); }
// The library's message for an errno value (strerror).
const char* strerror_text(int err);
// The text for an error number in a message: when the DOS call behind it
// failed with a critical error of a drive (a drive not ready, write
// protected, a read or write fault), what that was and why ("A: is not
// ready: /srv/pc98/main.hdi: the image is locked for writing by another
// process"); otherwise strerror_text's.
std::string error_text(int err);

// The errno that a failed DOS call leaves (2, 3, 15, 18: ENOENT; 5 and the
// critical errors: EACCES; ...).
int errno_of_dos_error(int dos_error);
// Sets errno from a DOS call's result when it failed; returns the result.
int set_errno_from_dos(int dos_error);

struct Stream;

// fopen modes: "r", "w", "a", "r+", "w+", "a+", each with 'b' for binary and
// 't' or nothing for text. "w" and "w+" (and "a" on a new file) create the
// file as DOS does: the bytes take its name at fclose, whole, and a write
// that failed makes fclose leave the old file as it was (dos.h).
Stream* fopen(const char* path, const char* mode);
int fclose(Stream* stream);
// Closes a stream without writing what it still holds; a created file
// stays as it was before the fopen (dos::abandon). 0, or -1 for a stream
// that is not open.
int fabandon(Stream* stream);
char* fgets(char* buffer, int n, Stream* stream);
int fputs(const char* text, Stream* stream);
int fputc(int c, Stream* stream);
int fgetc(Stream* stream);                // the byte, or -1
int ungetc(int c, Stream* stream);        // one byte of room; c, or -1
int fprintf(Stream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vfprintf(Stream* stream, const char* format, va_list args);
size_t fread(void* buffer, size_t size, size_t count, Stream* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, Stream* stream);
int fflush(Stream* stream);
int ferror(Stream* stream);
int feof(Stream* stream);

// Low-level io.h calls over DOS handles, setting errno on failure.
int open(const char* path, int dos_mode);        // handle or -1
int creat(const char* path);                     // handle or -1 (normal attributes, truncated)
int read(int handle, void* buffer, unsigned n);  // bytes or -1
int write(int handle, const void* buffer, unsigned n);
long lseek(int handle, long offset, int from);
int close(int handle);
int commit(int handle);                          // _commit: flushes the file to the disk; 0 or -1
int abandon(int handle);                         // dos::abandon; 0 or -1

// getcwd: "A:\DIR\SUB" of the current drive (short names), at most n bytes
// with the NUL (ERANGE when it does not fit).
char* getcwd(char* buffer, int n);
// _getdcwd: the same for drive 1 = A: (0 = current).
char* getdcwd(int drive, char* buffer, int n);

// _dos_findfirst / _dos_findnext: the DOS search, setting errno on failure;
// returns 0 or the DOS error.
int find_first(const char* pattern, int attributes, dos::FindRecord* record);
int find_next(dos::FindRecord* record);

}  // namespace platform::clib
