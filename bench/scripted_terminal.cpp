// The scripted terminal of the byte-count benchmarks.
#include "bench/scripted_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "screen/keyboard.h"
#include "terminal/machine.h"
#include "terminal/terminal.h"

namespace bench {

namespace {

// If the ioctl fails, n stays 0, so the descriptor counts as having nothing waiting.
int waiting_on(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// Ends at the first read that returns nothing, so fd must be non-blocking or the last read would
// hang.
std::string drain(int fd) {
  char sink[4096];
  std::string bytes;
  for (ssize_t got; (got = read(fd, sink, sizeof sink)) > 0;) bytes.append(sink, static_cast<size_t>(got));
  return bytes;
}

}  // namespace

ScriptedTerminal::ScriptedTerminal(platform::FrontendOps* terminal, int master, int slave)
    : t_(terminal), master_(master), slave_(slave) {}

// The front end shuts down while its descriptors are still open, and is uninstalled so that no
// pointer to this object remains.
ScriptedTerminal::~ScriptedTerminal() {
  t_->shutdown();
  platform::set_frontend(nullptr);
  close(slave_);
  close(master_);
}

void ScriptedTerminal::pump_input(int max_ms) {
  // A call with max_ms of 0 is only a poll and does not end a frame.
  if (max_ms > 0) next_key();
  t_->pump_input(max_ms);
}

void ScriptedTerminal::next_key() {
  if (waiting_on(slave_) > 0) return;  // the last key is not read yet
  std::string bytes = drain(master_);
  // next_ is already 1 once keys[0] is sent, so the following drain lands in frames[0].
  if (next_ == 0) {
    first_frame = bytes.size();
  } else {
    frames.push_back(bytes.size());
    frame_bytes.push_back(std::move(bytes));
  }
  if (next_ >= keys.size()) return;
  const std::string& key = keys[next_++];
  if (write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return;
  // Waits, for 10000 sleeps of 50 us at most, until the whole key has reached the slave side, so
  // an escape sequence is not read in part.
  for (int i = 0; i < 10000 && waiting_on(slave_) < static_cast<int>(key.size()); ++i) usleep(50);
}

std::unique_ptr<ScriptedTerminal> open_scripted_terminal(std::vector<std::string> keys, const char** why) {
  int master = -1, slave = -1;
  winsize size = {25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    *why = "no pseudo-terminal";
    return nullptr;
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  setenv("ZORVA_GLYPHS", "narrow", 1);
  platform::reset_keyboard();
  platform::FrontendOps* t = platform::create_terminal_frontend_on(slave, slave, "xterm-256color");
  if (!t) {
    // No ScriptedTerminal owns the descriptors yet, so they are closed here.
    close(slave);
    close(master);
    *why = "the terminal front end did not start";
    return nullptr;
  }
  auto scripted = std::make_unique<ScriptedTerminal>(t, master, slave);
  scripted->keys = std::move(keys);
  platform::set_frontend(scripted.get());
  screen::set_key_table(screen::key_code_table());
  return scripted;
}

// Missing frames add nothing but still count in the divisor: {10, 20} over 0..4 gives 7.5. An
// empty range gives 0.
double average(const std::vector<size_t>& frames, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < frames.size(); ++i) sum += static_cast<double>(frames[i]);
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

}  // namespace bench
