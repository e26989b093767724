// Kill tests: a piece of work run over and over in a child process that is
// killed with SIGKILL at a random moment, then the files it left checked.
// The child says when its first round is done, and the kill comes within a
// random delay after that, so that every trial kills it somewhere inside
// its rounds (a round that writes files takes about as long as the delay).
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace test_support {

// Runs `trials` trials: work(round) for round 0, 1, 2, ... in a fresh child,
// killed between 0 and max_delay_us microseconds after its first round;
// then check(trial) in this process. Stops at the first trial whose check
// added a failure, or when `budget` is spent (on a slow machine); *ran
// (when given) counts the trials made.
inline void kill_at_random_moments(int trials, int max_delay_us, const std::function<void(int round)>& work,
                                   const std::function<void(int trial)>& check,
                                   std::chrono::milliseconds budget = std::chrono::milliseconds::max(),
                                   int* ran = nullptr) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay(0, max_delay_us);
  auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start); };
  for (int trial = 0; trial < trials && spent() < budget; ++trial) {
    if (ran) *ran = trial + 1;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that stopped
      ::close(ready[0]);
      for (int round = 0;; ++round) {
        work(round);
        if (round == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    bool started = ::poll(&p, 1, 60'000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "trial " << trial << ": the child never finished its first round";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;
    check(trial);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace test_support
