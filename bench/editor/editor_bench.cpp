// Bytes that the terminal receives for the text editor's two commonest
// frames: a key typed into a line and a ROLL UP, through the real presenter
// on a pseudo-terminal (bench/scripted_terminal.h).
//
// Counters: "bytes_per_key" (the average frame of one typed key),
// "bytes_per_roll_up", and "first_frame" (the editor's opening frame).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/scripted_terminal.h"
#include "editor/text_editor.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace {

struct Lines {
  char text[50][127] = {};
  char* ptr[50];
  Lines() {
    for (int i = 0; i < 50; ++i) ptr[i] = text[i];
  }
};

std::unique_ptr<bench::ScriptedTerminal> g_session;

// Runs the command editor on the lines with the keys (f10 is added); false
// when the terminal could not be used or frames were lost.
bool run_session(Lines& lines, std::vector<std::string> keys, benchmark::State& state) {
  keys.push_back("\x1b[21~");  // f10
  const char* why = "";
  g_session.reset();
  g_session = bench::open_scripted_terminal(keys, &why);
  if (!g_session) {
    state.SkipWithError(why);
    return false;
  }
  editor::run_text_editor({.width = 126,
                           .line_count = 50,
                           .left = 7,
                           .top = 8,
                           .right = 72,
                           .bottom = 20,
                           .attr = 0xA1,  // cyan
                           .title = "　　　　　　コマンド・エディタ"_sj,
                           .exit_key = 'Z',
                           .max_size = 496,
                           .help = "ESC：中断　F1：ﾌｧｨﾙ　F7：削除　F8：保存　F9：複写　F10：終了"_sj},
                          lines.ptr);
  return g_session->frames.size() + 1 >= keys.size() || (state.SkipWithError("frames were lost"), false);
}

using bench::average;

// Forty letters typed at the end of a line, one frame each.
void BM_KeyTypedAtTheEnd(benchmark::State& state) {
  for (auto _ : state) {
    Lines lines;
    std::strcpy(lines.text[0], "CD \\TOOLS");
    std::vector<std::string> keys(40, "x");
    keys.insert(keys.begin(), "\x1bOB");  // down to the empty second line
    if (!run_session(lines, keys, state)) return;
    state.counters["bytes_per_key"] = average(g_session->frames, 1, 41);
    state.counters["first_frame"] = static_cast<double>(g_session->first_frame);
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
    state.counters["bytes_per_key"] = average(g_session->frames, 0, 40);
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
      if (keys[i] == "\x1b[6~") ups.push_back(g_session->frames[i]);
    }
    state.counters["bytes_per_roll_up"] = average(ups, 0, ups.size());
  }
}
BENCHMARK(BM_RollUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
