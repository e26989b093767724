// fork, exec and wait for the shell escape.
#include "terminal/child_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "int21/dos_listing_cache.h"

namespace platform {

namespace {

constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

[[noreturn]] void exec_child(const char* program, const char* dir) {
  for (int sig : kKeyboardSignals) signal(sig, SIG_DFL);
  if (dir && *dir && ::chdir(dir) != 0) {
    // stays in the current directory, as a shell would after a failed cd
  }
  ::execlp(program, program, static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

int run_interactive(const char* program, const char* dir) {
  struct sigaction ignore, saved[2];
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kKeyboardSignals[i], &ignore, &saved[i]);
  pid_t pid = ::fork();
  if (pid == 0) exec_child(program, dir);
  int status = 0;
  pid_t done = -1;
  if (pid > 0) {
    do done = ::waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
  }
  for (int i = 0; i < 2; ++i) sigaction(kKeyboardSignals[i], &saved[i], nullptr);
  dos::forget_listings();  // the program may have changed any directory
  if (done < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace platform
