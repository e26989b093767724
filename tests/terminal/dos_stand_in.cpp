// Stand-ins for the DOS drive calls that start-up makes, for builds whose
// platform has no DOS layer yet: one drive A: at the host's root. The build
// leaves this file out as soon as the platform brings its own.
#include <cstring>

#include "platform/dos.h"

namespace platform::dos {

int configure_drives(const char*, const char*) { return 0; }
int current_drive() { return 0; }

int host_path(const char*, char* out, size_t size) {
  if (size < 2) return -1;
  std::strcpy(out, "/");
  return 0;
}

int dos_path_of_host(const char*, char* out, size_t size) {
  if (size < 1) return -1;
  out[0] = 0;
  return 0;
}

}  // namespace platform::dos
