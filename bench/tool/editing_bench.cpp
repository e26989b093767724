// The menu editor's two costs that a user feels.
//
// Bytes that the terminal receives per key typed into an item's command on
// row 23 (76 cells of up to 496 bytes), over the window layout of a menu,
// each figure one whole frame through the real presenter on a
// pseudo-terminal (bench/scripted_terminal.h). Counters: "bytes_per_key",
// "bytes_shift_right"; and for the key map that F12 shows over that screen,
// "bytes_to_open" and "bytes_to_close" beside "whole_screen", the bytes of
// the first frame that drew the whole screen.
//
// Time from f1 to the file written and the editor waiting again, for a menu
// whose texts fill the piece table (eight commands of 496 bytes: 128
// pieces, 9,434 bytes, plus its backup copy), through the editor on the
// title field with the headless front end on a temporary drive. Counters:
// "us_per_f1" (the mean), "us_fastest". Beside it the same registrations
// on a disk image and on a host directory by turns: "image_us", "host_us"
// and their "ratio".
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/scripted_terminal.h"
#include "config/settings.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tool/edit_menu.h"
#include "tool/key_table.h"
#include "tool/layout.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"

namespace {

using menufile::menu;

// A temporary directory as drive A: and the current directory, in
// $ZORVA_BENCH_DIR when it is set (/dev/shm: no flushes), else in /tmp.
struct TempDrive {
  TempDrive() {
    const char* base = std::getenv("ZORVA_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/zorva_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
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

std::unique_ptr<bench::ScriptedTerminal> g_session;

// Runs the command field of item 0 on row 23, over the drawn menu, with
// the keys (Return is added); false when the terminal could not be used.
bool run_command_field(const std::string& command, std::vector<std::string> keys, benchmark::State& state) {
  keys.push_back("\r");
  const char* why = "";
  g_session.reset();
  g_session = bench::open_scripted_terminal(keys, &why);
  if (!g_session) {
    state.SkipWithError(why);
    return false;
  }
  TempDrive drive;
  fill_menu(0);
  std::strcpy(menu.item_command_text[0], command.c_str());
  tool::layout = 0;
  tool::insert_mode = 1;
  tool::draw_frame(1);
  tool::draw_menu();
  char text[menufile::kCommandTextSize];
  std::strcpy(text, command.c_str());
  tool::scroll_field({.col = 0,
                      .row = 23,
                      .maxlen = 496,
                      .width = 76,
                      .attr = static_cast<uint8_t>(config::settings.data_reversed),
                      .text = text,
                      .counter_col = 77,
                      .counter_row = 23});
  return g_session->frames.size() + 1 >= keys.size() || (state.SkipWithError("frames were lost"), false);
}

using bench::average;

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
    state.counters["bytes_per_key"] = average(g_session->frames, 1, 41);
    state.counters["bytes_shift_right"] = average(g_session->frames, 0, 1);
  }
}
BENCHMARK(BM_KeyScrollingTheCommandField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forty letters typed at the start of a 60-byte command: no scroll, the
// rest of the text moves right.
void BM_KeyInsideTheCommandField(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys(40, "x");
    if (!run_command_field(letters(60), keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session->frames, 0, 40);
  }
}
BENCHMARK(BM_KeyInsideTheCommandField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// F12 and a key that closes the map, ten times over the command field.
void BM_KeyMapOverTheCommandField(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) {
      keys.push_back("\x1b[24~");
      keys.push_back("z");
    }
    if (!run_command_field(letters(60), keys, state)) return;
    std::vector<size_t> opens, closes;
    for (size_t i = 0; i + 1 < 20; i += 2) {
      opens.push_back(g_session->frames[i]);
      closes.push_back(g_session->frames[i + 1]);
    }
    state.counters["bytes_to_open"] = average(opens, 0, opens.size());
    state.counters["bytes_to_close"] = average(closes, 0, closes.size());
    state.counters["whole_screen"] = static_cast<double>(g_session->first_frame);
  }
}
BENCHMARK(BM_KeyMapOverTheCommandField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- f1 to the file written ---

constexpr int kPresses = 50;

struct Registration {
  int presses = 0;
  int empty = 0;
  std::chrono::steady_clock::time_point pressed;
  std::vector<double> micros;
};

// Presses f1 kPresses times on the menu FULL of drive A: (the drive as it
// is mapped): the microseconds from each f1 to the editor waiting again,
// in order.
std::vector<double> f1_micros() {
  platform::headless::install();
  screen::set_key_table(tool::zorve_key_table());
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
  tool::layout = 1;  // the full-screen layout has no clock to draw while waiting
  tool::edit_position = 1;
  tool::edit_menu();
  platform::headless::on_idle(nullptr);
  return r.micros;
}

double mean_of(const std::vector<double>& v) {
  double sum = 0;
  for (double m : v) sum += m;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void BM_F1ToTheFileWritten(benchmark::State& state) {
  TempDrive drive;
  std::vector<double> micros;
  for (auto _ : state) micros = f1_micros();
  state.counters["us_per_f1"] = mean_of(micros);
  state.counters["us_fastest"] = micros.empty() ? 0 : *std::min_element(micros.begin(), micros.end());
  if (!std::filesystem::exists(drive.dir + "/FULL.MNU") ||
      std::filesystem::file_size(drive.dir + "/FULL.MNU") != 9434u) {
    state.SkipWithError("the file was not written");
  }
}
BENCHMARK(BM_F1ToTheFileWritten)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same registrations on drive A: mapped to a disk image (a 20 MB FAT16
// volume of 1,024-byte sectors made by mkfs.fat, beside the host drive's
// directory), by turns with those on the host directory. Counters:
// image_us and host_us (the means) and their ratio; goal: within 2x.
void BM_F1OnAnImage(benchmark::State& state) {
  TempDrive drive;
  std::string image = drive.dir + ".img";
  std::string make = "PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat -C -F 16 -S 1024 '" + image + "' 20480 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return state.SkipWithError("mkfs.fat is missing");
  std::vector<double> on_image, on_host;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      platform::dos::configure_drives(("A=" + image).c_str(), "/");
      std::vector<double> i = f1_micros();
      on_image.insert(on_image.end(), i.begin(), i.end());
      platform::dos::configure_drives(("A=" + drive.dir).c_str(), drive.dir.c_str());
      std::vector<double> h = f1_micros();
      on_host.insert(on_host.end(), h.begin(), h.end());
    }
  }
  std::filesystem::remove(image);
  state.counters["image_us"] = mean_of(on_image);
  state.counters["host_us"] = mean_of(on_host);
  state.counters["ratio"] = mean_of(on_image) / mean_of(on_host);
}
BENCHMARK(BM_F1OnAnImage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
