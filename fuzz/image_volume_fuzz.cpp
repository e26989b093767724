// Fuzzing whole disk images: any bytes as an image file, opened and used
// as a drive (listing every directory, reading every file, creating,
// writing in place, renaming, deleting, labels). No call may crash, hang or
// write outside the volume's partition; the file keeps its size, no journal
// stays behind, and a file that is no image is left as it was.
//
// The seeds (fuzz/corpus/fuzz_image_volume) are small images of each kind:
// a bare FAT12 volume of 256- and 512-byte sectors, FDI, HDI, NHD, a raw
// PC-98 disk, an MBR disk, and volumes whose chains loop.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "diskimage/image_volume.h"
#include "tests/support/image_exercise.h"

namespace {

namespace img = platform::image;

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
  image_support::exercise_volume(*v);
  v.reset();
  std::string after = file_bytes(path);
  check(after.size() == before.size());
  check(!std::filesystem::exists(path + ".journal"));
  for (const platform::image::Partition& p : info.partitions) {
    if (!p.fat) continue;  // the first FAT partition is the one opened
    check(p.offset <= size && p.size <= size - p.offset);
    check(after.compare(0, p.offset, before, 0, p.offset) == 0);
    check(after.compare(p.offset + p.size, std::string::npos, before, p.offset + p.size, std::string::npos) == 0);
    break;
  }
  return 0;
}
