// Bytes that the terminal receives for the text editor's two commonest
// frames as the menu tool runs it: the command editor opened with f10 over
// the window layout of a menu, whose idle routine keeps the clock on row 0
// moving, each figure one whole frame through the real presenter on a
// pseudo-terminal (bench/scripted_terminal.h).
//
// Counters: "bytes_per_key" for a letter typed at the end of a line, a
// letter typed inside a line and a cursor move, each beside nano's figure
// for the same keys over the same lines ("nano_bytes_per_key", "ratio";
// the goal is at most nano's); "bytes_per_roll_up". A session lasts milliseconds, so the clock, which changes
// once a second, hardly ever shares a frame with a key. With ZORVA_BENCH_SHOW
// set, the bytes of the last two measured frames of each case go to standard
// error (two, as the order of a frame's changes depends on where the frame
// before left the cursor and the pen).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/scripted_terminal.h"
#include "menufile/menu_model.h"
#include "tool/command_editor.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace {

using menufile::menu;

void fill_menu() {
  menufile::set_up_empty_menu();
  std::strcpy(menu.file.header.title, "BENCH");
  std::strcpy(menu.file.header.menu_dir, "A:\\");
  for (int i = 0; i < 20; ++i) {
    std::snprintf(menu.file.body.item_header[i], 21, "ITEM %d", i + 1);
    std::snprintf(menu.item_command_text[i], 497, "CD \\APPS\\TOOL%02d&RUN%02d.BAT", i + 1, i + 1);
  }
}

std::unique_ptr<bench::ScriptedTerminal> g_session;

// Runs the command editor over the drawn menu on the command with the keys
// (f10 is added); the session, or null when the terminal could not be used.
const bench::ScriptedTerminal* run_session(const std::string& command, std::vector<std::string> keys,
                                           benchmark::State& state) {
  keys.push_back("\x1b[21~");  // f10
  const char* why = "";
  g_session.reset();
  g_session = bench::open_scripted_terminal(keys, &why);
  if (!g_session) {
    state.SkipWithError(why);
    return nullptr;
  }
  fill_menu();
  tool::layout = 0;
  tool::edit_position = 7;
  tool::draw_frame(1);
  tool::draw_menu();
  char text[497];
  std::snprintf(text, sizeof text, "%s", command.c_str());
  tool::run_command_editor(text);
  if (g_session->frames.size() + 1 < keys.size()) {
    state.SkipWithError("frames were lost");
    return nullptr;
  }
  return g_session.get();
}

using bench::average;

// nano on a pseudo-terminal of 80x25 (xterm-256color) over a file of the
// same lines, the same keys sent one at a time: the bytes of each frame
// (everything until the terminal is quiet for a while). Empty when nano is
// installed and cannot be (Debian's package, when run as root).
bool nano_installed() {
  if (access("/usr/bin/nano", X_OK) == 0) return true;
  if (geteuid() != 0) return false;
  std::fprintf(stderr, "installing nano for the reference figures\n");
  return std::system("apt-get install -y -qq nano > /dev/null 2>&1") == 0 && access("/usr/bin/nano", X_OK) == 0;
}

std::vector<size_t> nano_frames(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
  static bool installed = nano_installed();
  if (!installed) return {};
  char dir[] = "/tmp/zorva_nano_XXXXXX";
  if (!mkdtemp(dir)) return {};
  std::string file = std::string(dir) + "/lines.txt";
  if (FILE* f = std::fopen(file.c_str(), "w")) {
    for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
  }
  winsize size = {25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl("/usr/bin/nano", "nano", "--ignorercfiles", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto frame = [&](int quiet_ms) {
    size_t bytes = 0;
    char buf[8192];
    for (int wait = 2000;; wait = quiet_ms) {
      pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, wait) <= 0) return bytes;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return bytes;
      bytes += static_cast<size_t>(n);
    }
  };
  std::vector<size_t> frames;
  if (pid > 0) {
    frame(200);
    for (const std::string& k : keys) {
      if (write(master, k.data(), k.size()) < 0) break;
      frames.push_back(frame(30));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
  }
  std::filesystem::remove_all(dir);
  return frames;
}

// One case: the keys that lead to the place, then forty measured keys, in
// the command editor and in nano over the same lines.
struct Case {
  std::string command;         // the parts joined by '&'
  std::vector<std::string> to_place_zorve, to_place_nano;
  std::string key;             // the measured key, forty times
};

void run_case(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    std::vector<std::string> keys = c.to_place_zorve;
    keys.insert(keys.end(), 40, c.key);
    const bench::ScriptedTerminal* s = run_session(c.command, keys, state);
    if (!s) return;
    double zorva = average(s->frames, c.to_place_zorve.size(), keys.size());
    state.counters["bytes_per_key"] = zorva;
    if (getenv("ZORVA_BENCH_SHOW")) {
      for (size_t k = keys.size() - 3; k + 1 < keys.size(); ++k) {
        std::fprintf(stderr, "%s\n", s->frame_bytes[k].c_str());
      }
    }
    std::vector<std::string> lines;
    for (size_t from = 0, amp; from <= c.command.size(); from = amp + 1) {
      amp = c.command.find('&', from);
      if (amp == std::string::npos) amp = c.command.size();
      lines.push_back(c.command.substr(from, amp - from));
    }
    std::vector<std::string> nano_keys = c.to_place_nano;
    nano_keys.insert(nano_keys.end(), 40, c.key);
    std::vector<size_t> nano = nano_frames(lines, nano_keys);
    if (nano.empty()) continue;
    // Past the first measured key, which also marks nano's title "Modified".
    double peer = average(nano, c.to_place_nano.size() + 1, nano_keys.size());
    state.counters["nano_bytes_per_key"] = peer;
    state.counters["ratio"] = zorva / peer;
  }
}

const std::string kFiftyBytes = "ECHO 1234567890123456789012345678901234567890ABCDE";

// Letters typed at the end of the second line.
void BM_CommandEditorKeyTyped(benchmark::State& state) {
  run_case(state, Case{"CD \\TOOLS&RUN.BAT", {"\x1bOB", "\x1b[1;2C"}, {"\x1bOB", "\x1b[F"}, "x"});
}
BENCHMARK(BM_CommandEditorKeyTyped)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Letters typed into the middle of a line of fifty bytes.
void BM_CommandEditorKeyInsideLine(benchmark::State& state) {
  std::vector<std::string> right(5, "\x1bOC");
  run_case(state, Case{kFiftyBytes, right, right, "x"});
}
BENCHMARK(BM_CommandEditorKeyInsideLine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cursor moved left along a line of fifty bytes.
void BM_CommandEditorCursorMove(benchmark::State& state) {
  run_case(state, Case{kFiftyBytes, {"\x1b[1;2C"}, {"\x1b[F"}, "\x1bOD"});
}
BENCHMARK(BM_CommandEditorCursorMove)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A command of 49 parts: four ROLL UPs to the end, four ROLL DOWNs back.
void BM_CommandEditorRollUp(benchmark::State& state) {
  std::string command;
  for (int i = 0; i < 49; ++i) command += (i ? "&" : "") + std::string("ECHO ") + std::to_string(i + 1);
  for (auto _ : state) {
    std::vector<std::string> keys;
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < 4; ++k) keys.push_back("\x1b[6~");  // PageDown: ROLL UP
      for (int k = 0; k < 4; ++k) keys.push_back("\x1b[5~");  // PageUp: ROLL DOWN
    }
    const bench::ScriptedTerminal* s = run_session(command, keys, state);
    if (!s) return;
    std::vector<size_t> ups;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == "\x1b[6~") ups.push_back(s->frames[i]);
    }
    state.counters["bytes_per_roll_up"] = average(ups, 0, ups.size());
  }
}
BENCHMARK(BM_CommandEditorRollUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
