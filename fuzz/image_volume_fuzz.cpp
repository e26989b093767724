// Fuzzing whole disk images: any bytes as an image file, opened and used
// as a drive (listing every directory, reading every file, creating,
// writing in place, renaming, deleting, labels). No call may crash, hang or
// write outside the data of the volume it opened: on a hard disk or a bare
// volume the bytes of its partition, on a floppy container the data of its
// disk's readable sectors (and, for FDD, the map fields of the sectors it
// stores and what it appends). Only the containers whose files grow
// (HDD, THD, FDD) may get longer; no journal stays behind, and a file that
// is no image is left as it was.
//
// The seeds (fuzz/corpus/fuzz_image_volume) are small images of each kind:
// a bare FAT12 volume of 256- and 512-byte sectors, FDI, HDI, NHD, HDD,
// THD, a raw PC-98 disk, an MBR disk, D88 (one disk and two), NFD r0 and
// r1, FDD, DIM, and volumes whose chains loop.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diskimage/floppy_map.h"
#include "diskimage/image_container.h"
#include "diskimage/image_volume.h"
#include "tests/support/image_exercise.h"

namespace {

namespace img = platform::image;
using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

const std::string& temp_dir() {
  static const std::string* dir = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm/zorva_fuzz_XXXXXX" : "/tmp/zorva_fuzz_XXXXXX";
    if (!mkdtemp(base.data())) abort();
    auto* d = new std::string(base);
    atexit([] { std::filesystem::remove_all(temp_dir()); });
    return d;
  }();
  return *dir;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Where a volume opened on the image may write: its partition, or its
// floppy's sectors; `grows`: whether the file may get longer.
Ranges writable(const std::string& bytes, bool* grows) {
  img::ReadAt read = [&bytes](uint64_t offset, void* out, size_t n) {
    if (offset > bytes.size() || bytes.size() - offset < n) return false;
    std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
  std::vector<img::DiskImage> disks;
  Ranges ranges;
  *grows = false;
  if (!img::recognise_image(read, bytes.size(), 1, &disks) || !disks[0].map) return ranges;
  *grows = disks[0].map->grows || disks[0].map->places_sectors();
  if (auto* floppy = dynamic_cast<img::FloppyMap*>(disks[0].map.get())) {
    for (const img::FloppyTrack& t : floppy->tracks) {
      for (const img::FloppySector& s : t.sectors) {
        if (s.stored && !s.fault) ranges.emplace_back(s.at, s.at + s.bytes);
        if (floppy->appends) {
          ranges.emplace_back(s.entry_at + 4, s.entry_at + 5);
          ranges.emplace_back(s.entry_at + 8, s.entry_at + 12);
        }
      }
    }
    return ranges;
  }
  for (const img::Partition& p : disks[0].partitions) {
    if (!p.fat) continue;  // the first FAT partition is the one opened
    ranges.emplace_back(p.offset, p.offset + p.size);
    break;
  }
  return ranges;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = temp_dir() + "/disk.img";
  std::filesystem::remove(path + ".journal");
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  std::string before(reinterpret_cast<const char*>(data), size);
  img::ImageInfo info;
  std::string message;
  img::describe_image(path.c_str(), &info, &message);
  std::unique_ptr<img::Volume> v;
  if (img::Volume::open(path.c_str(), 0, &v, &message) != img::OpenError::kNone) {
    check(!message.empty() && file_bytes(path) == before);
    return 0;
  }
  bool grows = false;
  std::vector<bool> may_change(size);
  for (const auto& [first, end] : writable(before, &grows)) {
    for (uint64_t i = first; i < end && i < size; ++i) may_change[i] = true;
  }
  image_support::exercise_volume(*v);
  v.reset();
  std::string after = file_bytes(path);
  check(grows ? after.size() >= before.size() : after.size() == before.size());
  check(!std::filesystem::exists(path + ".journal"));
  for (size_t i = 0; i < size; ++i) {
    if (after[i] != before[i]) check(may_change[i]);
  }
  return 0;
}
