// Which command-line arguments are host paths.
#include "int21/host_arguments.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "int21/dos_stat.h"
#include "sjis/text.h"

namespace platform::dos {

namespace {

bool starts_with(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// The name is left empty as only the hidden bit depends on it; a dangling link counts as existing,
// since host_info falls back to lstat.
bool host_exists(const std::string& path) {
  HostInfo info;
  return host_info(path, "", &info) == 0;
}

}  // namespace

bool is_host_path_argument(const char* arg, const char* extension) {
  if (starts_with(arg, "./") || starts_with(arg, "../") || starts_with(arg, "~/")) return true;
  if (!arg[0] || sjis::starts_with_drive(arg)) return false;
  // Starting after the first byte lets "/X" fall through to the existence test, while "/usr/bin"
  // and "a/b" are accepted at once.
  if (std::strchr(arg + 1, '/')) return true;
  if (arg[0] != '/') return false;
  return host_exists(arg) || (extension && host_exists(std::string(arg) + "." + extension));
}

std::string host_path_of_argument(const char* arg) {
  const char* home = std::getenv("HOME");
  // Skipping only the '~' keeps the slash: with HOME as /home/u, "~/a" gives /home/u/a. Without
  // HOME, '~' counts as an ordinary directory name.
  if (starts_with(arg, "~/") && home && *home) return std::string(home) + (arg + 1);
  if (arg[0] == '/') return arg;
  char here[PATH_MAX];
  if (!::getcwd(here, sizeof here)) return std::string("/") + arg;
  return std::string(here) + (std::strcmp(here, "/") == 0 ? "" : "/") + arg;
}

const char* host_path_fault(const std::string& host) {
  struct stat st;
  int err = ::stat(host.c_str(), &st) == 0 ? 0 : errno;
  // The text belongs to strerror and a later call may overwrite it.
  return err == ELOOP || err == ENOTDIR ? std::strerror(err) : nullptr;
}

}  // namespace platform::dos
