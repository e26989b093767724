// An image volume beside a host directory holding the same files, both on
// the host's temporary directory (where flushes reach the disk; or on
// $ZORVA_BENCH_DIR, such as /dev/shm to leave the flushes out): opening the
// drive and reading a menu, saving a menu over its old file, and writing
// new menus one after the other into one directory as the converter does.
// The image is a 20 MB FAT16 volume of 2,048-byte sectors; the host
// directory goes through the DOS layer of the host drives.
//
// Each case reports image_us and host_us (microseconds a call, over the
// same number of calls in the same run) and their ratio. The memory case
// reports the heap that an open volume holds after 200 saves and a count
// of the free space, for an image of 20 MB, one of 2 GB, and an HDD image
// of a 2 GB disk whose file holds only the disk's first cylinder and the
// volume's first megabyte (its FATs and root directory): there it also
// reports the file's size and the host blocks it takes before and after
// (file_kb, allocated_kb), which grow by the saves' clusters alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "diskimage/image_volume.h"
#include "int21/dos.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;

const std::string kMenu(10569, 'm');
constexpr size_t kSmallMenu = 1242;

int put(img::Volume& v, const std::string& path, const std::string& bytes, size_t n) {
  int f;
  uint32_t done;
  if (int rc = v.create(path, 0, false, &f)) return rc;
  if (int rc = v.write(f, bytes.data(), static_cast<uint32_t>(n), &done)) return rc;
  return v.close(f);
}

int put_host(const std::string& path, const std::string& bytes, size_t n) {
  int h;
  int done;
  if (int rc = dos::create(path.c_str(), 0, &h)) return rc;
  if (int rc = dos::write(h, bytes.data(), static_cast<int>(n), &done)) return rc;
  return dos::close(h);
}

bool make_volume(const std::string& path, const char* options, int kb) {
  std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat -C " + std::string(options) + " '" + path + "' " +
                        std::to_string(kb) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

// An HDD image of a disk of 8 heads and 17 sectors of 512 bytes, one
// partition from cylinder 1 holding the volume; the file ends after the
// volume's first megabyte (what lies past it reads as zeros).
bool write_lazy_hdd(const std::string& volume, const std::string& path) {
  constexpr uint64_t kCylinder = 8 * 17 * 512;
  uint64_t volume_bytes = std::filesystem::file_size(volume);
  uint32_t cylinders = static_cast<uint32_t>((volume_bytes + kCylinder - 1) / kCylinder) + 1;
  std::string header(0xDC, '\0');
  header.replace(0, 7, "VHD1.00");
  put16(header, 0x8E, 512);
  header[0x90] = 17;
  header[0x91] = 8;
  put16(header, 0x92, cylinders);
  std::string disk(kCylinder, '\0');
  disk.replace(4, 4, "IPL1");
  disk[510] = 0x55;
  disk[511] = static_cast<char>(0xAA);
  disk[512] = static_cast<char>(0xA0);
  disk[513] = static_cast<char>(0xA1);
  put16(disk, 512 + 6, 1);
  put16(disk, 512 + 10, 1);
  disk[512 + 12] = 16;
  disk[512 + 13] = 7;
  put16(disk, 512 + 14, cylinders - 1);
  disk.replace(512 + 16, 16, "MS-DOS          ");
  std::string first(1024 * 1024, '\0');
  std::ifstream(volume, std::ios::binary).read(first.data(), static_cast<std::streamsize>(first.size()));
  std::ofstream out(path, std::ios::binary);
  out << header << disk << first;
  return static_cast<bool>(out);
}

struct Drives {
  Drives() {
    const char* base = std::getenv("ZORVA_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/zorva_image_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    dir = pattern;
    image = dir + "/main.img";
    big = dir + "/big.img";
    hdd = dir + "/lazy.hdd";
    host = dir + "/host";
    std::filesystem::create_directory(host);
    std::ofstream(host + "/MAIN.MNU", std::ios::binary) << kMenu;
    std::string drives = "A=" + host;
    dos::configure_drives(drives.c_str(), host.c_str());
    ready = make_volume(image, "-F 16 -S 2048 -s 1", 20480) && make_volume(big, "-F 16 -S 4096 -s 16", 2097152) &&
            write_lazy_hdd(big, hdd);
    std::string message;
    ready = ready && img::Volume::open(image.c_str(), 0, &volume, &message) == img::OpenError::kNone &&
            put(*volume, "MAIN.MNU", kMenu, kMenu.size()) == 0;
    volume.reset();
  }
  ~Drives() { std::filesystem::remove_all(dir); }

  std::string dir;
  std::string image;
  std::string big;
  std::string hdd;
  std::string host;
  std::unique_ptr<img::Volume> volume;
  bool ready = false;
};

Drives& drives() {
  static Drives d;
  return d;
}

// Microseconds a call of `step` (given the call's number) over n calls; -1 when one fails.
double per_call_us(int n, const std::function<bool(int)>& step) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    if (!step(i)) return -1;
  }
  std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / n;
}

void report(benchmark::State& state, double image, double host) {
  if (image < 0 || host < 0) return state.SkipWithError("a call failed");
  state.counters["image_us"] = image;
  state.counters["host_us"] = host;
  state.counters["ratio"] = image / host;
}

bool read_menu(img::Volume& v) {
  int f;
  char buf[12000];
  uint32_t done;
  bool ok = v.open_file("MAIN.MNU", img::kModeRead, &f) == 0 && v.read(f, buf, sizeof buf, &done) == 0 &&
            done == kMenu.size();
  v.close(f);
  return ok;
}

// The drive made ready (the image opened, the host drives mapped), then the menu read.
void BM_OpenAndReadMenu(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  for (auto _ : state) {
    double image = per_call_us(1000, [](int) {
      std::unique_ptr<img::Volume> v;
      std::string message;
      return img::Volume::open(drives().image.c_str(), 0, &v, &message) == img::OpenError::kNone && read_menu(*v);
    });
    double host = per_call_us(1000, [](int) {
      dos::configure_drives(("A=" + drives().host).c_str(), drives().host.c_str());
      int h;
      char buf[12000];
      int done;
      bool ok = dos::open("A:\\MAIN.MNU", dos::kRead, &h) == 0 && dos::read(h, buf, sizeof buf, &done) == 0;
      dos::close(h);
      return ok;
    });
    report(state, image, host);
  }
}
BENCHMARK(BM_OpenAndReadMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// A menu of the largest size saved over its old file.
void BM_SaveMenu(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  std::unique_ptr<img::Volume> v;
  std::string message;
  img::Volume::open(drives().image.c_str(), 0, &v, &message);
  for (auto _ : state) {
    double image = per_call_us(500, [&](int) { return put(*v, "MAIN.MNU", kMenu, kMenu.size()) == 0; });
    double host = per_call_us(500, [](int) { return put_host("A:\\MAIN.MNU", kMenu, kMenu.size()) == 0; });
    report(state, image, host);
  }
}
BENCHMARK(BM_SaveMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// 2,000 new menus in one directory, as the converter writes them.
void BM_WriteNewMenus(benchmark::State& state) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  std::unique_ptr<img::Volume> v;
  std::string message;
  img::Volume::open(drives().image.c_str(), 0, &v, &message);
  for (auto _ : state) {
    v->make_dir("CONV");
    dos::make_dir("A:\\CONV");
    double image = per_call_us(2000, [&](int i) {
      return put(*v, "CONV\\M" + std::to_string(i) + ".MNU", kMenu, kSmallMenu) == 0;
    });
    double host = per_call_us(2000, [](int i) {
      return put_host("A:\\CONV\\M" + std::to_string(i) + ".MNU", kMenu, kSmallMenu) == 0;
    });
    report(state, image, host);
  }
}
BENCHMARK(BM_WriteNewMenus)->Iterations(1)->Unit(benchmark::kMillisecond);

double heap_kb() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

// What an open volume holds: the same for a small image and a large one.
void open_and_fill(benchmark::State& state, const std::string& path) {
  if (!drives().ready) return state.SkipWithError("mkfs.fat is missing");
  for (auto _ : state) {
    double before = heap_kb();
    std::unique_ptr<img::Volume> v;
    std::string message;
    if (img::Volume::open(path.c_str(), 0, &v, &message) != img::OpenError::kNone) {
      return state.SkipWithError(message.c_str());
    }
    for (int i = 0; i < 200; ++i) put(*v, "F" + std::to_string(i) + ".MNU", kMenu, kMenu.size());
    uint32_t spc, bps, available, total;
    v->free_space(&spc, &bps, &available, &total);
    state.counters["heap_kb"] = heap_kb() - before;
  }
}

void BM_VolumeMemory_20MB(benchmark::State& state) { open_and_fill(state, drives().image); }
BENCHMARK(BM_VolumeMemory_20MB)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_VolumeMemory_2GB(benchmark::State& state) { open_and_fill(state, drives().big); }
BENCHMARK(BM_VolumeMemory_2GB)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file's size and the host blocks it takes, in KB.
void file_facts(const std::string& path, double* kb, double* allocated_kb) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  *kb = static_cast<double>(st.st_size) / 1024;
  *allocated_kb = static_cast<double>(st.st_blocks) * 512 / 1024;
}

void BM_VolumeMemory_HDD_2GB_lazy(benchmark::State& state) {
  double kb, allocated_kb;
  file_facts(drives().hdd, &kb, &allocated_kb);
  state.counters["file_kb_before"] = kb;
  state.counters["allocated_kb_before"] = allocated_kb;
  open_and_fill(state, drives().hdd);
  file_facts(drives().hdd, &kb, &allocated_kb);
  state.counters["file_kb"] = kb;
  state.counters["allocated_kb"] = allocated_kb;
}
BENCHMARK(BM_VolumeMemory_HDD_2GB_lazy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
