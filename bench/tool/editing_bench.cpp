// The menu editor's two costs that a user feels.
//
// Bytes that the terminal receives per key typed into an item's command on
// row 23 (76 cells of up to 496 bytes): the terminal front end runs on a
// pseudo-terminal (xterm-256color) over the window layout of a menu; the
// field's idle routine reads what the presenter sent for the last key and
// types the next, so each figure is one whole frame through the real
// presenter. Counters: "bytes_per_key".
//
// Time from f1 to the file written and the editor waiting again, for a menu
// whose texts fill the piece table (eight commands of 496 bytes: 128
// pieces, 9,434 bytes, plus its backup copy), through the editor on the
// title field with the headless front end on a temporary drive. Counters:
// "us_per_f1" (the mean), "us_fastest".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "platform/dos.h"
#include "platform/frontend.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tool/edit_menu.h"
#include "tool/layout.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"

namespace {

using menufile::menu;

// A temporary directory as drive A: and the current directory.
struct TempDrive {
  TempDrive() {
    char pattern[] = "/tmp/zorva_bench_XXXXXX";
    if (!mkdtemp(pattern)) abort();
    dir = pattern;
    std::string drives = "A=" + dir;
    platform::dos::configure_drives(drives.c_str(), dir.c_str());
  }
  ~TempDrive() {
    platform::dos::configure_drives(nullptr, nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

void fill_menu(int long_commands) {
  menufile::set_up_empty_menu();
  std::strcpy(menu.file.header.title, "BENCH");
  for (int i = 0; i < 20; ++i) std::snprintf(menu.file.body.item_header[i], 21, "ITEM %d", i + 1);
  for (int i = 0; i < long_commands; ++i) {
    std::memset(menu.item_command_text[i], 'a' + i, menufile::kCommandTextSize - 1);
    menu.item_command_text[i][menufile::kCommandTextSize - 1] = 0;
  }
}

// --- bytes per key ---

struct Session {
  int master = -1, slave = -1;
  std::vector<std::string> keys;
  size_t next = 0;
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

void send(const std::string& key) {
  Session& s = g_session;
  if (write(s.master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return;
  for (int i = 0; i < 10000 && waiting_on(s.slave) < static_cast<int>(key.size()); ++i) usleep(50);
}

// The field's idle routine: it runs once the last key's frame is out.
int next_key() {
  Session& s = g_session;
  if (waiting_on(s.slave) > 0) return 0;
  size_t bytes = drain(s.master);
  if (s.next > 0) s.frames.push_back(bytes);
  if (s.next < s.keys.size()) send(s.keys[s.next++]);
  return 0;
}

// Runs the command field of item 0 on row 23, over the drawn menu, with
// the keys (Return is added); false when the terminal could not be used.
bool run_command_field(const std::string& command, std::vector<std::string> keys, benchmark::State& state) {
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
  TempDrive drive;
  fill_menu(0);
  std::strcpy(menu.item_command_text[0], command.c_str());
  tool::layout = 0;
  tool::insert_mode = 1;
  tool::draw_frame(1);
  tool::draw_menu();
  keys.insert(keys.begin(), "");  // the first call sends the first real key after the opening frame
  keys.push_back("\r");
  s.keys = keys;
  char text[menufile::kCommandTextSize];
  std::strcpy(text, command.c_str());
  tool::scroll_field(0, 23, 496, 76, static_cast<uint8_t>(config::settings.data_reversed), text, 77, 23, next_key);
  t->shutdown();
  platform::set_frontend(nullptr);
  close(s.slave);
  close(s.master);
  return s.frames.size() + 1 >= s.keys.size() || (state.SkipWithError("frames were lost"), false);
}

double average(const std::vector<size_t>& frames, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < frames.size(); ++i) sum += static_cast<double>(frames[i]);
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// A 100-byte command, SHIFT+right to its end, then forty letters: every
// key scrolls the field one byte.
void BM_KeyScrollingTheCommandField(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys(40, "x");
    keys.insert(keys.begin(), "\x1b[1;2C");  // SHIFT+right
    if (!run_command_field(letters(100), keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session.frames, 2, 42);
    state.counters["bytes_shift_right"] = average(g_session.frames, 1, 2);
  }
}
BENCHMARK(BM_KeyScrollingTheCommandField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forty letters typed at the start of a 60-byte command: no scroll, the
// rest of the text moves right.
void BM_KeyInsideTheCommandField(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys(40, "x");
    if (!run_command_field(letters(60), keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session.frames, 1, 41);
  }
}
BENCHMARK(BM_KeyInsideTheCommandField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- f1 to the file written ---

constexpr int kPresses = 50;

struct Registration {
  int presses = 0;
  int empty = 0;
  std::chrono::steady_clock::time_point pressed;
  std::vector<double> micros;
};

void BM_F1ToTheFileWritten(benchmark::State& state) {
  TempDrive drive;
  platform::headless::install();
  screen::set_key_table(screen::zorve_key_table());
  fill_menu(8);
  std::strcpy(tool::menu_name, "FULL");
  Registration r;
  // Each f1 is pressed when the editor waits; the next wait (two empty
  // polls in a row, as a lone ESC is told apart) ends its time.
  platform::headless::on_idle([&r] {
    if (platform::dos_input_status_peek() || ++r.empty < 2) return;
    r.empty = 0;
    auto now = std::chrono::steady_clock::now();
    if (r.presses > 0) r.micros.push_back(std::chrono::duration<double, std::micro>(now - r.pressed).count());
    if (r.presses++ < kPresses) {
      r.pressed = std::chrono::steady_clock::now();
      platform::type_key(platform::PcKey::F1, false);
    } else {
      platform::type_key(platform::PcKey::F3, false);  // the title's f3 ends editing
    }
  });
  for (auto _ : state) {
    r = Registration{};
    tool::layout = 1;  // the full-screen layout has no clock to draw while waiting
    tool::edit_position = 1;
    tool::edit_menu();
  }
  platform::headless::on_idle(nullptr);
  double sum = 0, fastest = r.micros.empty() ? 0 : r.micros[0];
  for (double m : r.micros) {
    sum += m;
    if (m < fastest) fastest = m;
  }
  state.counters["us_per_f1"] = r.micros.empty() ? 0 : sum / static_cast<double>(r.micros.size());
  state.counters["us_fastest"] = fastest;
  if (!std::filesystem::exists(drive.dir + "/FULL.MNU") ||
      std::filesystem::file_size(drive.dir + "/FULL.MNU") != 9434u) {
    state.SkipWithError("the file was not written");
  }
}
BENCHMARK(BM_F1ToTheFileWritten)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
