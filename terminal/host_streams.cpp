// Host streams read and written whole.
#include "terminal/host_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal/frontend.h"

namespace platform {

namespace {

bool is_stdio(const char* host) { return std::strcmp(host, "-") == 0; }

// Returns 0 only once all n bytes are written; after an error, the earlier part may already have
// gone out.
int write_all(int fd, const char* bytes, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so EIO stands in for it.
    if (w <= 0) return w < 0 ? errno : EIO;
    done += static_cast<size_t>(w);
  }
  return 0;
}

}  // namespace

bool is_host_stream(const char* host) {
  if (is_stdio(host)) return true;
  struct stat st;
  // stat follows symbolic links, so a link to a device counts as a stream. A path that cannot be
  // examined does not.
  return ::stat(host, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

const char* host_error_text(int err) { return std::strerror(err); }

int read_whole(int fd, std::string& out, size_t max) {
  out.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    out.append(buffer, static_cast<size_t>(got));
    // Checked after each chunk, so out never grows more than one buffer past max. With max 100, a
    // 300-byte file read in one chunk leaves 300 bytes in out and returns E2BIG.
    if (out.size() > max) return E2BIG;
  }
}

int read_host_stream(const char* host, size_t max, std::string& out) {
  if (is_stdio(host)) return frontend().read_stdin(out, max);
  int fd = ::open(host, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int rc = read_whole(fd, out, max);
  ::close(fd);
  return rc;
}

int write_host_stream(const char* host, const char* bytes, size_t n) {
  if (is_stdio(host)) {
    frontend().write_stdout(bytes, n);
    return 0;
  }
  int fd = ::open(host, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int rc = write_all(fd, bytes, n);
  // Closing can report a delayed write error, but an earlier error from write_all takes
  // precedence.
  if (::close(fd) != 0 && rc == 0) rc = errno;
  return rc;
}

}  // namespace platform
