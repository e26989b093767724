// --help and --version on standard output.
#include "terminal/linux_options.h"

#include <cstdio>
#include <cstring>

#include "zorva/version.h"

namespace platform {

// Compares the sole argument exactly and case-sensitively; anything else returns false with
// nothing printed.
bool answer_linux_option(int argc, char** argv, const char* name, const char* usage, bool dos_help) {
  if (argc != 2 || !argv[1]) return false;
  const char* option = argv[1];
  if (std::strcmp(option, "--version") == 0) {
    std::printf("%s (ZORVA) %s\n", name, zorva::kVersion);
  } else if (std::strcmp(option, "--help") == 0 || (dos_help && std::strcmp(option, "/?") == 0)) {
    // Not a format string: a % in the usage prints as is, and no newline is added.
    std::fputs(usage, stdout);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

}  // namespace platform
