// Bytes that the terminal receives for the text editor's two commonest
// frames: a key typed into a line and a ROLL UP. The terminal front end runs
// on a pseudo-terminal (xterm-256color); the editor's idle routine reads
// what the presenter sent for the last key and types the next one, so each
// figure is one whole frame through the real presenter.
//
// Counters: "bytes_per_key" (the average frame of one typed key),
// "bytes_per_roll_up", and "first_frame" (the editor's opening frame).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/text_editor.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace {

// The keys of one editor session as the terminal sends them, and the bytes
// that came back after each.
struct Session {
  int master = -1, slave = -1;
  std::vector<std::string> keys;
  size_t next = 0;
  size_t first_frame = 0;
  std::vector<size_t> frames;  // frames[i]: the bytes after keys[i]
};

Session g_session;

size_t drain(int fd) {
  char sink[4096];
  size_t n = 0;
  for (ssize_t got; (got = read(fd, sink, sizeof sink)) > 0;) n += static_cast<size_t>(got);
  return n;
}

int waiting_on(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// Sends a key and waits until the program's side can read all of it.
void send(const std::string& key) {
  Session& s = g_session;
  if (write(s.master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return;
  for (int i = 0; i < 10000 && waiting_on(s.slave) < static_cast<int>(key.size()); ++i) usleep(50);
}

// The editor's idle routine: it runs once the last key's frame is out.
int next_key() {
  Session& s = g_session;
  if (waiting_on(s.slave) > 0) return 0;  // the last key is not read yet
  size_t bytes = drain(s.master);
  if (s.next == 0) {
    s.first_frame = bytes;
  } else {
    s.frames.push_back(bytes);
  }
  if (s.next < s.keys.size()) send(s.keys[s.next++]);
  return 0;
}

struct Lines {
  char text[50][127] = {};
  char* ptr[50];
  Lines() {
    for (int i = 0; i < 50; ++i) ptr[i] = text[i];
  }
};

// Runs the command editor on the lines with the keys (f10 is added) and
// returns the frame of each key.
bool run_session(Lines& lines, std::vector<std::string> keys, benchmark::State& state) {
  Session& s = g_session;
  s = Session{};
  winsize size = {25, 80, 0, 0};
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return false;
  }
  fcntl(s.master, F_SETFL, O_NONBLOCK);
  setenv("ZORVA_GLYPHS", "narrow", 1);  // nobody answers the width question here
  platform::reset_keyboard();
  platform::FrontendOps* t = platform::create_terminal_frontend_on(s.slave, s.slave, "xterm-256color");
  if (!t) {
    state.SkipWithError("the terminal front end did not start");
    return false;
  }
  platform::set_frontend(t);
  screen::set_key_table(screen::zorve_key_table());
  keys.push_back("\x1b[21~");  // f10
  s.keys = keys;
  editor::run_text_editor(126, 50, 7, 8, 72, 20, 0xA1, "　　　　　　コマンド・エディタ"_sj, lines.ptr, 'Z', 496,
                          "ESC：中断　F1：ﾌｧｨﾙ　F7：削除　F8：保存　F9：複写　F10：終了"_sj, next_key);
  t->shutdown();
  platform::set_frontend(nullptr);
  close(s.slave);
  close(s.master);
  return s.frames.size() == s.keys.size() - 1 || (state.SkipWithError("frames were lost"), false);
}

double average(const std::vector<size_t>& frames, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(frames[i]);
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

// Forty letters typed at the end of a line, one frame each.
void BM_KeyTypedAtTheEnd(benchmark::State& state) {
  for (auto _ : state) {
    Lines lines;
    std::strcpy(lines.text[0], "CD \\TOOLS");
    std::vector<std::string> keys(40, "x");
    keys.insert(keys.begin(), "\x1bOB");  // down to the empty second line
    if (!run_session(lines, keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session.frames, 1, 41);
    state.counters["first_frame"] = static_cast<double>(g_session.first_frame);
  }
}
BENCHMARK(BM_KeyTypedAtTheEnd)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forty letters typed at the start of a 50-byte line: the rest of it moves.
void BM_KeyTypedInsideALine(benchmark::State& state) {
  for (auto _ : state) {
    Lines lines;
    for (int i = 0; i < 50; ++i) lines.text[0][i] = static_cast<char>('a' + i % 26);
    std::vector<std::string> keys(40, "x");
    if (!run_session(lines, keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session.frames, 0, 40);
  }
}
BENCHMARK(BM_KeyTypedInsideALine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifty lines of commands: four ROLL UPs to the end, four ROLL DOWNs back.
void BM_RollUp(benchmark::State& state) {
  for (auto _ : state) {
    Lines lines;
    for (int i = 0; i < 50; ++i) std::snprintf(lines.text[i], 127, "CALL STEP%02d.BAT /Q & ECHO %d", i + 1, i + 1);
    std::vector<std::string> keys;
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < 4; ++k) keys.push_back("\x1b[6~");  // PageDown: ROLL UP
      for (int k = 0; k < 4; ++k) keys.push_back("\x1b[5~");  // PageUp: ROLL DOWN
    }
    if (!run_session(lines, keys, state)) return;
    std::vector<size_t> ups;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == "\x1b[6~") ups.push_back(g_session.frames[i]);
    }
    state.counters["bytes_per_roll_up"] = average(ups, 0, ups.size());
  }
}
BENCHMARK(BM_RollUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
