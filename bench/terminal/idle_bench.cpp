// Processor time that a program waiting for a key uses: the terminal front
// end runs in a pseudo-terminal where nobody types, and the program polls
// dos_input_status() for 5 seconds, as the input fields do. The counter
// "cpu_percent" is the share of one core used (the goal is under 1).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "terminal/dos_keyboard.h"
#include "terminal/frontend.h"
#include "terminal/machine.h"
#include "terminal/terminal.h"

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double cpu_seconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double wall_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_WaitForAKeyFiveSeconds(benchmark::State& state) {
  int master, slave;
  winsize size = {25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  setenv("ZORVA_GLYPHS", "narrow", 1);  // nobody answers the width question here
  platform::reset_keyboard();
  platform::FrontendOps* t = platform::create_terminal_frontend_on(slave, slave, "xterm-256color");
  if (!t) {
    state.SkipWithError("the terminal front end did not start");
    return;
  }
  platform::set_frontend(t);
  double cpu = 0, wall = 0;
  long polls = 0;
  for (auto _ : state) {
    double cpu0 = cpu_seconds(), wall0 = wall_seconds();
    while (wall_seconds() - wall0 < 5.0) {
      platform::dos_input_status();
      ++polls;
      char sink[4096];
      while (read(master, sink, sizeof sink) > 0) {
      }
    }
    cpu = cpu_seconds() - cpu0;
    wall = wall_seconds() - wall0;
  }
  t->shutdown();
  platform::set_frontend(nullptr);
  close(slave);
  close(master);
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["polls"] = static_cast<double>(polls);
}
BENCHMARK(BM_WaitForAKeyFiveSeconds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
