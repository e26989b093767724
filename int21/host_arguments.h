// Command-line arguments that name host files, so that a Linux user may
// type a host path wherever a program takes a file or a directory: which
// arguments are host paths, and the host path that one means.
#pragma once

#include <string>

namespace platform::dos {

// Whether an argument is a host path rather than a DOS path or an option:
// it starts with "./", "../" or "~/", or holds a '/' after its first byte
// (unless it begins with a drive letter and ':', a DOS path such as
// "A:/TEMP"). One that begins with '/' and holds no other '/' is a host
// path only when it names an existing host file or directory, as it is or
// with "." and `extension` added (null: as it is), so that "/X" stays an
// option.
bool is_host_path_argument(const char* arg, const char* extension);

// The absolute host path that a host-path argument means: "~/" at its
// start is the home directory ($HOME), a relative path is taken from the
// working directory (whether or not it exists).
std::string host_path_of_argument(const char* arg);

// Why the host cannot follow a host path, where it says more than DOS
// can (a loop of symbolic links, a directory on the path that is a file):
// the host's text, or null when the path is found or merely missing.
const char* host_path_fault(const std::string& host);

}  // namespace platform::dos
