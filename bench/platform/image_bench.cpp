// An image volume against a host directory holding the same files, both on
// the host's temporary directory (where flushes reach the disk; or on
// $ZORVA_BENCH_DIR, such as /dev/shm to leave the flushes out): opening
// the drive and reading a menu, saving a menu over its old file, and
// writing new menus one after the other as the converter does. The image
// is a 20 MB FAT16 volume of 2,048-byte sectors in an HDI-like raw file;
// the host directory goes through the DOS layer of the host drives.
//
// Each benchmark reports the image's figure; its *_Host twin the host's.
// The memory counter shows the heap that an open volume holds after 200
// saves and a free-space count, for images of 20 MB and of 2 GB (which
// must be about the same).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/image_volume.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;

const std::string kMenu(10569, 'm');

struct Drives {
  Drives() {
    const char* base = std::getenv("ZORVA_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/zorva_image_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    dir = pattern;
    image = dir + "/main.img";
    big = dir + "/big.img";
    host = dir + "/host";
    std::filesystem::create_directory(host);
    std::string make = "PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat -C -F 16 -S 2048 -s 1 '" + image + "' 20480 >/dev/null 2>&1";
    std::string make_big = "PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat -C -F 16 -S 4096 -s 16 '" + big + "' 2097152 >/dev/null 2>&1";
    ready = std::system(make.c_str()) == 0 && std::system(make_big.c_str()) == 0;
    std::ofstream(host + "/MAIN.MNU", std::ios::binary) << kMenu;
    std::string drives = "A=" + host;
    dos::configure_drives(drives.c_str(), host.c_str());
    if (ready) {
      std::unique_ptr<img::Volume> v;
      std::string message;
      ready = img::Volume::open(image.c_str(), 0, &v, &message) == img::OpenError::kNone &&
              put(*v, "MAIN.MNU", kMenu) == 0;
    }
  }
  ~Drives() { std::filesystem::remove_all(dir); }

  static int put(img::Volume& v, const std::string& path, const std::string& bytes) {
    int f;
    uint32_t done;
    if (int rc = v.create(path, 0, false, &f)) return rc;
    if (int rc = v.write(f, bytes.data(), static_cast<uint32_t>(bytes.size()), &done)) return rc;
    return v.close(f);
  }

  std::string dir;
  std::string image;
  std::string big;
  std::string host;
  bool ready = false;
};

Drives& drives() {
  static Drives d;
  return d;
}

double heap_kb() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

void read_menu(benchmark::State& state, img::Volume& v) {
  int f;
  char buf[12000];
  uint32_t done;
  if (v.open_file("MAIN.MNU", img::kModeRead, &f) != 0 || v.read(f, buf, sizeof buf, &done) != 0 ||
      done != kMenu.size()) {
    state.SkipWithError("reading the menu failed");
  }
  v.close(f);
}

void BM_OpenAndReadMenu(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  for (auto _ : state) {
    std::unique_ptr<img::Volume> v;
    std::string message;
    if (img::Volume::open(drives().image.c_str(), 0, &v, &message) != img::OpenError::kNone) {
      return state.SkipWithError(message.c_str());
    }
    read_menu(state, *v);
  }
}
BENCHMARK(BM_OpenAndReadMenu);

void BM_OpenAndReadMenu_Host(benchmark::State& state) {
  drives();
  for (auto _ : state) {
    dos::configure_drives(("A=" + drives().host).c_str(), drives().host.c_str());
    int h;
    char buf[12000];
    int done;
    if (dos::open("A:\\MAIN.MNU", dos::kRead, &h) != 0 || dos::read(h, buf, sizeof buf, &done) != 0) {
      return state.SkipWithError("reading the menu failed");
    }
    dos::close(h);
  }
}
BENCHMARK(BM_OpenAndReadMenu_Host);

void BM_SaveMenu(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  std::unique_ptr<img::Volume> v;
  std::string message;
  img::Volume::open(drives().image.c_str(), 0, &v, &message);
  for (auto _ : state) {
    if (Drives::put(*v, "MAIN.MNU", kMenu) != 0) return state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveMenu);

void BM_SaveMenu_Host(benchmark::State& state) {
  drives();
  for (auto _ : state) {
    int h;
    int done;
    if (dos::create("A:\\MAIN.MNU", 0, &h) != 0 || dos::write(h, kMenu.data(), static_cast<int>(kMenu.size()), &done) != 0) {
      return state.SkipWithError("the save failed");
    }
    dos::close(h);
  }
}
BENCHMARK(BM_SaveMenu_Host);

// New menus in a directory that fills up, as the converter writes them.
void BM_WriteNewMenus(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  std::unique_ptr<img::Volume> v;
  std::string message;
  img::Volume::open(drives().image.c_str(), 0, &v, &message);
  v->make_dir("CONV");
  int n = 0;
  for (auto _ : state) {
    if (Drives::put(*v, "CONV\\M" + std::to_string(n++) + ".MNU", kMenu.substr(0, 1242)) != 0) {
      return state.SkipWithError("writing a menu failed");
    }
  }
}
BENCHMARK(BM_WriteNewMenus)->Iterations(2000);

void BM_WriteNewMenus_Host(benchmark::State& state) {
  drives();
  dos::make_dir("A:\\CONV");
  int n = 0;
  for (auto _ : state) {
    int h;
    int done;
    std::string name = "A:\\CONV\\M" + std::to_string(n++) + ".MNU";
    if (dos::create(name.c_str(), 0, &h) != 0 || dos::write(h, kMenu.data(), 1242, &done) != 0) {
      return state.SkipWithError("writing a menu failed");
    }
    dos::close(h);
  }
}
BENCHMARK(BM_WriteNewMenus_Host)->Iterations(2000);

// What an open volume costs in memory: a small image and a large one.
void open_and_fill(benchmark::State& state, const std::string& path) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  for (auto _ : state) {
    double before = heap_kb();
    std::unique_ptr<img::Volume> v;
    std::string message;
    if (img::Volume::open(path.c_str(), 0, &v, &message) != img::OpenError::kNone) {
      return state.SkipWithError(message.c_str());
    }
    for (int i = 0; i < 200; ++i) Drives::put(*v, "F" + std::to_string(i) + ".MNU", kMenu);
    uint32_t spc, bps, available, total;
    v->free_space(&spc, &bps, &available, &total);
    state.counters["heap_kb"] = heap_kb() - before;
  }
}

void BM_VolumeMemory_20MB(benchmark::State& state) { open_and_fill(state, drives().image); }
BENCHMARK(BM_VolumeMemory_20MB)->Iterations(1);
void BM_VolumeMemory_2GB(benchmark::State& state) { open_and_fill(state, drives().big); }
BENCHMARK(BM_VolumeMemory_2GB)->Iterations(1);

}  // namespace
