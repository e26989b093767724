// The C library's io.h calls over DOS handles, its current directory of a
// drive (getcwd, _getdcwd) and its DOS search (_dos_findfirst,
// _dos_findnext): each sets errno when it fails.
#include <cstring>
#include <string>

#include "int21/clib.h"
#include "int21/dos.h"

namespace platform::clib {

namespace dos = platform::dos;

int open(const char* path, int dos_mode) {
  int handle;
  return set_errno_from_dos(dos::open(path, dos_mode, &handle)) ? -1 : handle;
}

int creat(const char* path) {
  int handle;
  return set_errno_from_dos(dos::create(path, 0, &handle)) ? -1 : handle;
}

int read(int handle, void* buffer, unsigned n) {
  int done;
  if (n > 0xFFFF) n = 0xFFFF;
  return set_errno_from_dos(dos::read(handle, buffer, static_cast<int>(n), &done)) ? -1 : done;
}

// A disk that takes nothing is full (ENOSPC); a part is returned as its count.
int write(int handle, const void* buffer, unsigned n) {
  int done;
  if (n > 0xFFFF) n = 0xFFFF;
  if (set_errno_from_dos(dos::write(handle, buffer, static_cast<int>(n), &done))) return -1;
  if (n > 0 && done == 0) {
    errno_ref() = kENOSPC;
    return -1;
  }
  return done;
}

long lseek(int handle, long offset, int from) {
  long position;
  return set_errno_from_dos(dos::seek(handle, offset, from, &position)) ? -1L : position;
}

int close(int handle) { return set_errno_from_dos(dos::close(handle)) ? -1 : 0; }

int commit(int handle) { return set_errno_from_dos(dos::commit(handle)) ? -1 : 0; }

int abandon(int handle) { return set_errno_from_dos(dos::abandon(handle)) ? -1 : 0; }

char* getdcwd(int drive, char* buffer, int n) {
  if (!buffer || n <= 0) {
    errno_ref() = kEINVAL;
    return nullptr;
  }
  int d = drive == 0 ? dos::current_drive() + 1 : drive;
  char dir[64];
  if (d < 1 || d > 26 || dos::get_current_dir(d, dir) != 0) {
    errno_ref() = kEACCES;
    return nullptr;
  }
  std::string path = std::string(1, static_cast<char>('A' + d - 1)) + ":\\" + dir;
  if (path.size() + 1 > static_cast<size_t>(n)) {
    errno_ref() = kERANGE;
    return nullptr;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return buffer;
}

char* getcwd(char* buffer, int n) { return getdcwd(0, buffer, n); }

int find_first(const char* pattern, int attributes, dos::FindRecord* record) {
  return set_errno_from_dos(dos::find_first(pattern, attributes, record));
}

int find_next(dos::FindRecord* record) { return set_errno_from_dos(dos::find_next(record)); }

}  // namespace platform::clib
