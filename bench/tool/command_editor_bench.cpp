// Bytes that the terminal receives for the text editor's two commonest
// frames as the menu tool runs it: the command editor opened with f10 over
// the window layout of a menu, whose idle routine keeps the clock on row 0
// moving. The terminal front end runs on a pseudo-terminal
// (xterm-256color); a front end wrapped around it hands the next key over
// each time the program is about to wait, once the last key's frame is
// out, so each figure is one whole frame through the real presenter.
//
// Counters: "bytes_per_key" (a letter typed at the end of a line),
// "bytes_per_roll_up", and "first_frame" (the command editor's opening frame
// over the menu). A session lasts milliseconds, so the clock, which changes
// once a second, hardly ever shares a frame with a key.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menufile/menu_model.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "screen/keyboard.h"
#include "tool/command_editor.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace {

using menufile::menu;

int waiting_on(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

size_t drain(int fd) {
  char sink[4096];
  size_t n = 0;
  for (ssize_t got; (got = read(fd, sink, sizeof sink)) > 0;) n += static_cast<size_t>(got);
  return n;
}

// The terminal front end, with the keys of a session typed one by one:
// before each wait for input, the bytes of the frame just presented are
// counted and the next key is sent.
class ScriptedTerminal : public platform::FrontendOps {
 public:
  ScriptedTerminal(platform::FrontendOps* terminal, int master, int slave)
      : t_(terminal), master_(master), slave_(slave) {}
  void present() override { t_->present(); }
  void pump_input(int max_ms) override {
    if (max_ms > 0) next_key();
    t_->pump_input(max_ms);
  }
  void beep() override { t_->beep(); }
  void set_title(const char* utf8) override { t_->set_title(utf8); }
  int run_shell(const char* program, const char* dir) override { return t_->run_shell(program, dir); }
  void shutdown() override { t_->shutdown(); }

  std::vector<std::string> keys;
  size_t first_frame = 0;
  std::vector<size_t> frames;  // frames[i]: the bytes after keys[i]

 private:
  void next_key() {
    if (waiting_on(slave_) > 0) return;  // the last key is not read yet
    size_t bytes = drain(master_);
    if (next_ == 0) {
      first_frame = bytes;
    } else {
      frames.push_back(bytes);
    }
    if (next_ >= keys.size()) return;
    const std::string& key = keys[next_++];
    if (write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return;
    for (int i = 0; i < 10000 && waiting_on(slave_) < static_cast<int>(key.size()); ++i) usleep(50);
  }

  platform::FrontendOps* t_;
  int master_, slave_;
  size_t next_ = 0;
};

void fill_menu() {
  menufile::set_up_empty_menu();
  std::strcpy(menu.file.header.title, "BENCH");
  std::strcpy(menu.file.header.menu_dir, "A:\\");
  for (int i = 0; i < 20; ++i) {
    std::snprintf(menu.file.body.item_header[i], 21, "ITEM %d", i + 1);
    std::snprintf(menu.item_command_text[i], 497, "CD \\APPS\\TOOL%02d&RUN%02d.BAT", i + 1, i + 1);
  }
}

std::unique_ptr<ScriptedTerminal> g_session;

// Runs the command editor over the drawn menu on the command with the keys
// (f10 is added); the session, or null when the terminal could not be used.
const ScriptedTerminal* run_session(const std::string& command, std::vector<std::string> keys,
                                    benchmark::State& state) {
  int master = -1, slave = -1;
  winsize size = {25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return nullptr;
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  setenv("ZORVA_GLYPHS", "narrow", 1);  // nobody answers the width question here
  platform::reset_keyboard();
  platform::FrontendOps* t = platform::create_terminal_frontend_on(slave, slave, "xterm-256color");
  if (!t) {
    state.SkipWithError("the terminal front end did not start");
    return nullptr;
  }
  g_session = std::make_unique<ScriptedTerminal>(t, master, slave);
  ScriptedTerminal* scripted = g_session.get();
  platform::set_frontend(scripted);
  screen::set_key_table(screen::zorve_key_table());
  fill_menu();
  tool::layout = 0;
  tool::edit_position = 7;
  tool::draw_frame(1);
  tool::draw_menu();
  keys.push_back("\x1b[21~");  // f10
  scripted->keys = keys;
  char text[497];
  std::snprintf(text, sizeof text, "%s", command.c_str());
  tool::run_command_editor(text);
  scripted->shutdown();
  platform::set_frontend(nullptr);
  close(slave);
  close(master);
  if (scripted->frames.size() + 1 < keys.size()) {
    state.SkipWithError("frames were lost");
    return nullptr;
  }
  return scripted;
}

double average(const std::vector<size_t>& frames, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < frames.size(); ++i) sum += static_cast<double>(frames[i]);
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

// Forty letters typed at the end of the second line.
void BM_CommandEditorKeyTyped(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys(40, "x");
    keys.insert(keys.begin(), "\x1b[1;2C");  // SHIFT+right: the end of the line
    keys.insert(keys.begin(), "\x1bOB");     // down to RUN.BAT
    const ScriptedTerminal* s = run_session("CD \\TOOLS&RUN.BAT", keys, state);
    if (!s) return;
    state.counters["bytes_per_key"] = average(s->frames, 2, 42);
    state.counters["first_frame"] = static_cast<double>(s->first_frame);
  }
}
BENCHMARK(BM_CommandEditorKeyTyped)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const ScriptedTerminal* s = run_session(command, keys, state);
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
