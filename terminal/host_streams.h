// Texts read or written whole through the host's streams, which DOS calls
// cannot open: standard input and output ("-"), and the host files that
// are streams (a device such as /dev/null, a pipe such as the shell's
// <(...)), for the command-line programs that take a file as Linux
// programs do.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Whether a host path names a stream: "-", or an existing file that is
// neither a regular file nor a directory.
bool is_host_stream(const char* host);

// Reads a stream whole ("-": standard input): 0, or the host's errno
// (E2BIG when it holds more than max bytes).
int read_host_stream(const char* host, size_t max, std::string& out);

// Writes bytes to a stream ("-": standard output): 0, or the host's errno.
int write_host_stream(const char* host, const char* bytes, size_t n);

// The host's text for one of its errno values ("No such file or directory").
const char* host_error_text(int err);

// Reads a file descriptor to its end: 0, or the host's errno (E2BIG past max).
int read_whole(int fd, std::string& out, size_t max);

}  // namespace platform
