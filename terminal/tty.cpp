// termios, poll and the resize signal: the terminal device as the front end
// uses it. The resize handler wakes a waiting poll through a pipe, so that a
// resize that comes just before the wait is not missed.
#include "terminal/tty.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace platform::tty {

namespace {

int g_in = -1;
int g_out = -1;
int g_wake[2] = {-1, -1};  // the resize handler writes a byte into [1]
termios g_saved;
// Of this type because restore() reads and clears it inside signal handlers as well as in normal
// code.
volatile sig_atomic_t g_taken = 0;
char g_restore[kMaxRestore];
size_t g_restore_len = 0;

void on_resize(int) {
  int saved = errno;
  char b = 1;
  // The pipe does not block, so a byte that finds it full is dropped; the bytes already in it wake
  // the poll just as well.
  ssize_t ignored = ::write(g_wake[1], &b, 1);
  (void)ignored;
  errno = saved;
}

bool make_wake_pipe() {
  if (g_wake[0] >= 0) return true;
  if (::pipe(g_wake) != 0) return false;
  for (int fd : g_wake) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void drain_wake_pipe() {
  char buf[64];
  // Reads until the pipe is empty, so several resizes since the last wait are reported as one.
  while (::read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace

bool open(int in_fd, int out_fd) {
  // The pipe has to exist before the handler is installed below, or an early SIGWINCH would write
  // to descriptor -1. A second call keeps the first pipe.
  if (!::isatty(in_fd) || ::tcgetattr(in_fd, &g_saved) != 0 || !make_wake_pipe()) return false;
  g_in = in_fd;
  g_out = out_fd;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_resize;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGWINCH, &sa, nullptr);
  return true;
}

bool take() {
  // Built from the settings that open() saved, not the current ones, so taking the terminal again
  // after a stop or a shell gives the same raw mode.
  termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(g_in, TCSANOW, &raw) != 0) return false;
  g_taken = 1;
  return true;
}

void set_restore_sequence(const std::string& bytes) {
  g_restore_len = bytes.size() < kMaxRestore ? bytes.size() : kMaxRestore;
  std::memcpy(g_restore, bytes.data(), g_restore_len);
}

void restore() {
  if (!g_taken) return;
  g_taken = 0;
  for (size_t done = 0; done < g_restore_len;) {
    ssize_t w = ::write(g_out, g_restore + done, g_restore_len - done);
    // Any error but EINTR ends the loop, even EAGAIN, on which write_all() waits; the settings
    // below are put back either way.
    if (w <= 0 && errno != EINTR) break;
    if (w > 0) done += static_cast<size_t>(w);
  }
  ::tcsetattr(g_in, TCSANOW, &g_saved);
}

void write_all(const char* bytes, size_t n) {
  for (size_t done = 0; done < n;) {
    ssize_t w = ::write(g_out, bytes + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (errno == EAGAIN) {
      pollfd p = {g_out, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (errno != EINTR) {
      return;  // the terminal is gone; the hang-up ends the program
    }
  }
}

int read_input(uint8_t* buf, size_t size, int ms, bool* resized) {
  pollfd p[2] = {{g_in, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  *resized = false;
  // A negative time would make poll wait forever, and pump_input() can pass one when its time has
  // just run out. A poll cut short by a signal also returns 0 here; the resize byte stays in the
  // pipe for the next call.
  if (::poll(p, 2, ms < 0 ? 0 : ms) <= 0) return 0;
  if (p[1].revents & POLLIN) {
    drain_wake_pipe();
    *resized = true;
  }
  if (p[0].revents & POLLIN) {
    ssize_t n = ::read(g_in, buf, size);
    if (n > 0) return static_cast<int>(n);
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) return -1;
    return 0;
  }
  // Reached only without POLLIN, so bytes still queued when the terminal hangs up are read first.
  return (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
}

bool window_size(int* columns, int* rows) {
  winsize ws;
  if (::ioctl(g_out, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *columns = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

}  // namespace platform::tty
