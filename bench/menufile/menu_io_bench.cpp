// Loading and saving one menu whose texts fill the piece table: eight
// commands of 496 bytes (128 pieces, a file of 9,434 bytes) on a temporary
// drive. The save includes its backup copy.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "terminal/headless.h"

namespace {

using namespace menufile;

// A temporary drive A: with the full menu saved as FULL.MNU.
struct FullMenu {
  FullMenu() {
    char pattern[] = "/tmp/zorva_bench_XXXXXX";
    if (!mkdtemp(pattern)) abort();
    dir = pattern;
    std::string drives = "A=" + dir;
    platform::dos::configure_drives(drives.c_str(), dir.c_str());
    platform::headless::install();
    set_up_empty_menu();
    for (int i = 0; i < 8; ++i) {
      std::memset(menu.item_command_text[i], 'a' + i, kCommandTextSize - 1);
      menu.item_command_text[i][kCommandTextSize - 1] = 0;
    }
    if (save_menu("FULL") != 0) abort();
  }
  ~FullMenu() { std::filesystem::remove_all(dir); }
  std::string dir;
};

FullMenu& full_menu() {
  static FullMenu m;
  return m;
}

void BM_LoadFullMenu(benchmark::State& state) {
  full_menu();
  for (auto _ : state) benchmark::DoNotOptimize(load_menu("FULL"));
  state.SetBytesProcessed(state.iterations() * written_length(kMaxCounter));
}
BENCHMARK(BM_LoadFullMenu);

void BM_SaveFullMenu(benchmark::State& state) {
  full_menu();
  load_menu("FULL");
  for (auto _ : state) benchmark::DoNotOptimize(save_menu("FULL"));
  state.SetBytesProcessed(state.iterations() * written_length(kMaxCounter));
}
BENCHMARK(BM_SaveFullMenu);

}  // namespace
