// Finding one file in a directory of 5,000: opening it by its exact name,
// in other letter case and by its 8.3 alias, and creating (then deleting) a
// new file there, as the converter does for each menu file it writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "int21/dos.h"

namespace {

namespace dos = platform::dos;

constexpr int kFiles = 5000;

// Drive A: on a temporary directory of MENU0001.MNU ... MENU4999.MNU and
// "Long file name.txt" (LONGFI~1.TXT).
struct BigDirectory {
  BigDirectory() {
    char pattern[] = "/tmp/zorva_bench_XXXXXX";
    if (!mkdtemp(pattern)) abort();
    dir = pattern;
    for (int i = 1; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/MENU%04d.MNU", i);
      std::ofstream(dir + name) << "x";
    }
    std::ofstream(dir + "/Long file name.txt") << "x";
    std::string drives = "A=" + dir;
    dos::configure_drives(drives.c_str(), dir.c_str());
  }
  ~BigDirectory() { std::filesystem::remove_all(dir); }
  std::string dir;
};

BigDirectory& big_directory() {
  static BigDirectory d;
  return d;
}

void open_and_close(benchmark::State& state, const char* path) {
  big_directory();
  for (auto _ : state) {
    int handle;
    if (dos::open(path, dos::kRead, &handle) != 0) {
      state.SkipWithError("open failed");
      return;
    }
    dos::close(handle);
  }
}

void BM_OpenExactName(benchmark::State& state) { open_and_close(state, "A:\\MENU2500.MNU"); }
BENCHMARK(BM_OpenExactName);

void BM_OpenOtherCase(benchmark::State& state) { open_and_close(state, "A:\\menu2500.mnu"); }
BENCHMARK(BM_OpenOtherCase);

void BM_OpenShortAlias(benchmark::State& state) { open_and_close(state, "A:\\LONGFI~1.TXT"); }
BENCHMARK(BM_OpenShortAlias);

void BM_CreateAndDeleteNewFile(benchmark::State& state) {
  big_directory();
  for (auto _ : state) {
    int handle;
    if (dos::create("A:\\NEWFILE.MNU", 0, &handle) != 0) {
      state.SkipWithError("create failed");
      return;
    }
    dos::close(handle);
    dos::remove("A:\\NEWFILE.MNU");
  }
}
BENCHMARK(BM_CreateAndDeleteNewFile);

}  // namespace
