// Fuzzing whole disk images: any bytes as an image file, opened and used
// as a drive (listing every directory, reading every file, creating,
// writing in place, renaming, deleting, labels). No call may crash, hang or
// write outside the volume's partition; the file keeps its size and no
// journal stays behind.
//
// Mutations start from small images of our own making (a bare FAT12 volume
// of 256-byte sectors, the same in an NHD disk with a PC-98 table and in an
// MBR disk), so that the fuzzer reaches inside the FAT at once.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/image_bytes.h"
#include "platform/image_volume.h"
#include "tests/support/image_exercise.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

namespace img = platform::image;

constexpr uint32_t kSector = 256;

void put16(std::string& s, size_t at, uint32_t v) { img::put16(reinterpret_cast<uint8_t*>(&s[at]), v); }
void put32(std::string& s, size_t at, uint32_t v) { img::put32(reinterpret_cast<uint8_t*>(&s[at]), v); }

std::string slot(const char* name11, uint8_t attributes, uint32_t cluster, uint32_t size) {
  std::string s(32, '\0');
  std::memcpy(&s[0], name11, 11);
  s[11] = static_cast<char>(attributes);
  put16(s, 24, (44 << 9) | (6 << 5) | 11);
  put16(s, 26, cluster);
  put32(s, 28, size);
  return s;
}

// The long-name slot of "Long Name.txt" for LONGNA~1.TXT.
std::string long_name_slot() {
  const char* name11 = "LONGNA~1TXT";
  uint8_t sum = 0;
  for (int i = 0; i < 11; ++i) sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<uint8_t>(name11[i]));
  std::string s(32, '\0');
  s[0] = 0x41;
  s[11] = 0x0F;
  s[13] = static_cast<char>(sum);
  const char16_t text[] = u"Long Name.txt";
  static constexpr int kAt[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
  for (int i = 0; i < 13; ++i) put16(s, kAt[i], text[i]);
  return s;
}

// A FAT12 volume of `sectors` sectors of 256 bytes: A.TXT over two clusters,
// SUB with B.TXT, and a file with a long name.
std::string volume(uint32_t sectors) {
  std::string v(static_cast<size_t>(sectors) * kSector, '\0');
  v[0] = static_cast<char>(0xEB);
  v[1] = 0x3C;
  v[2] = static_cast<char>(0x90);
  std::memcpy(&v[3], "ZORVAFZ ", 8);
  put16(v, 11, kSector);
  v[13] = 1;
  put16(v, 14, 1);
  v[16] = 2;
  put16(v, 17, 16);
  put16(v, 19, sectors);
  v[21] = static_cast<char>(0xF8);
  put16(v, 22, 1);
  v[38] = 0x29;
  std::memcpy(&v[43], "FUZZ       FAT12   ", 19);
  const uint8_t fat[] = {0xF8, 0xFF, 0xFF, 0x03, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};  // 2->3; 3, 4, 5, 6 end
  for (int copy = 0; copy < 2; ++copy) std::memcpy(&v[(1 + copy) * kSector], fat, sizeof fat);
  size_t root = 3 * kSector;
  v.replace(root, 32, slot("A       TXT", 0x20, 2, 400));
  v.replace(root + 32, 32, slot("SUB        ", 0x10, 4, 0));
  v.replace(root + 64, 32, long_name_slot());
  v.replace(root + 96, 32, slot("LONGNA~1TXT", 0x20, 6, 5));
  size_t data = 5 * kSector;
  auto cluster = [&](uint32_t c) { return data + (c - 2) * kSector; };
  std::memset(&v[cluster(2)], 'a', 400);
  v.replace(cluster(4), 32, slot(".          ", 0x10, 4, 0));
  v.replace(cluster(4) + 32, 32, slot("..         ", 0x10, 0, 0));
  v.replace(cluster(4) + 64, 32, slot("B       TXT", 0x20, 5, 3));
  std::memcpy(&v[cluster(5)], "bbb", 3);
  std::memcpy(&v[cluster(6)], "long!", 5);
  return v;
}

// A full volume of 10 sectors behind an NHD header and a PC-98 table (1
// head, 2 sectors of 256 bytes a track; the table fills cylinder 1, the
// volume takes cylinders 2-6).
std::string nhd_image() {
  std::string header(512, '\0');
  std::memcpy(&header[0], "T98HDDIMAGE.R0", 14);
  put32(header, 0x110, 512);
  put32(header, 0x114, 7);
  put16(header, 0x118, 1);
  put16(header, 0x11A, 2);
  put16(header, 0x11C, kSector);
  std::string disk(4 * kSector, '\0');
  disk[512] = static_cast<char>(0xA0);
  disk[513] = static_cast<char>(0x81);
  put16(disk, 512 + 10, 2);
  disk[512 + 12] = 1;
  disk[512 + 13] = 0;
  put16(disk, 512 + 14, 6);
  std::memcpy(&disk[512 + 16], "MS-DOS          ", 16);
  return header + disk + volume(10);
}

std::string mbr_image() {
  std::string mbr(512, '\0');
  mbr[510] = 0x55;
  mbr[511] = static_cast<char>(0xAA);
  mbr[446 + 4] = 0x01;
  put32(mbr, 446 + 8, 1);
  put32(mbr, 446 + 12, 7);
  return mbr + volume(14);
}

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

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  if (size < 64 || seed % 32 == 0) {
    std::string start = seed % 3 == 0 ? volume(16) : seed % 3 == 1 ? nhd_image() : mbr_image();
    if (start.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, start.data(), start.size());
    return start.size();
  }
  return LLVMFuzzerMutate(data, size, max_size);
}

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
