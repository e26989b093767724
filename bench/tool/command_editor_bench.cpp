// Bytes that the terminal receives for the text editor's two commonest
// frames as the menu tool runs it: the command editor opened with f10 over
// the window layout of a menu, whose idle routine keeps the clock on row 0
// moving, each figure one whole frame through the real presenter on a
// pseudo-terminal (bench/scripted_terminal.h).
//
// Counters: "bytes_per_key" (a letter typed at the end of a line),
// "bytes_per_roll_up", and "first_frame" (the command editor's opening frame
// over the menu). A session lasts milliseconds, so the clock, which changes
// once a second, hardly ever shares a frame with a key.
#include <benchmark/benchmark.h>

#include <cstdio>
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

// Forty letters typed at the end of the second line.
void BM_CommandEditorKeyTyped(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keys(40, "x");
    keys.insert(keys.begin(), "\x1b[1;2C");  // SHIFT+right: the end of the line
    keys.insert(keys.begin(), "\x1bOB");     // down to RUN.BAT
    const bench::ScriptedTerminal* s = run_session("CD \\TOOLS&RUN.BAT", keys, state);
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
