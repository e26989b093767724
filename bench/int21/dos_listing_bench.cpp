// The memory of a kept directory listing of 100,000 names, beside the bytes
// of the names themselves (each host name and its 8.3 name): the goal is
// at most twice those. Three directories: 8.3 names (ZORVA001.BAT), long
// names that all need a ~N alias (DATA00000.TXT), and Japanese names.
//
// Counters: bytes_per_entry (what the heap grew by, from mallinfo2),
// name_bytes_per_entry, ratio; the time is that of building the listing
// and numbering every alias once.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "int21/dos_listing.h"

namespace {

constexpr int kNames = 100000;

std::vector<std::string> names_of(const char* pattern) {
  std::vector<std::string> names;
  char name[64];
  for (int i = 0; i < kNames; ++i) {
    std::snprintf(name, sizeof name, pattern, i);
    names.push_back(name);
  }
  return names;
}

size_t heap_in_use() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

void BM_ListingMemory(benchmark::State& state, const char* pattern) {
  std::vector<std::string> names = names_of(pattern);
  double per_entry = 0, name_bytes = 0;
  for (auto _ : state) {
    size_t before = heap_in_use();
    platform::dos::DirListing listing;
    for (const std::string& n : names) listing.add(n);
    listing.settle();
    listing.find_host(names[kNames / 2]);  // numbers the aliases
    per_entry = static_cast<double>(heap_in_use() - before) / kNames;
    state.PauseTiming();
    name_bytes = static_cast<double>(listing.name_bytes()) / kNames;
    state.ResumeTiming();
  }
  state.counters["bytes_per_entry"] = per_entry;
  state.counters["name_bytes_per_entry"] = name_bytes;
  state.counters["ratio"] = per_entry / name_bytes;
}
BENCHMARK_CAPTURE(BM_ListingMemory, short_names, "ZRV%05d.BAT")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingMemory, long_names, "DATA%05d.TXT")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingMemory, japanese_names, "\u30e1\u30cb\u30e5\u30fc%05d.mnu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
