// The image writer of the tests as a program, for the tests that drive the
// programs from Python: wraps volume files (made by mkfs.fat) in a container
// or partition table and prints each volume's byte offset in the image, one
// a line (0 for the floppy containers, whose sectors lie where their maps
// say). A D88 of several volumes holds one disk each.
//
//   make_test_image IMAGE bare|fdi|hdi|nhd|pc98|mbr|hdd|thd [--sector-bytes N] VOLUME...
//   make_test_image IMAGE d88|nfd0|nfd1|fdd|dim [--write-protect] VOLUME...
//     (floppies of 77 cylinders, 2 heads, 8 sectors of 1,024 bytes)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tests/support/floppy_fixture.h"
#include "tests/support/image_fixture.h"

namespace {

int write_floppies(const char* image, image_test::FloppyKind kind, bool protect, int argc, char** argv, int first) {
  std::string bytes;
  for (int i = first; i < argc; ++i) {
    image_test::FloppySpec floppy_shape{kind};
    floppy_shape.write_protect = protect;
    floppy_shape.name = "DISK " + std::to_string(i - first + 1);
    bytes += image_test::floppy_image(image_test::file_bytes(argv[i]), floppy_shape);
    std::printf("0\n");
    if (kind != image_test::FloppyKind::kD88) break;
  }
  image_test::put_file(image, bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using image_test::FloppyKind;
  using image_test::Wrap;
  static const std::map<std::string, Wrap> kWraps = {{"bare", Wrap::kBare}, {"fdi", Wrap::kFdi}, {"hdi", Wrap::kHdi},
                                                     {"nhd", Wrap::kNhd},   {"pc98", Wrap::kPc98}, {"mbr", Wrap::kMbr},
                                                     {"hdd", Wrap::kHdd},   {"thd", Wrap::kThd}};
  static const std::map<std::string, FloppyKind> kFloppies = {{"d88", FloppyKind::kD88},
                                                              {"nfd0", FloppyKind::kNfd0},
                                                              {"nfd1", FloppyKind::kNfd1},
                                                              {"fdd", FloppyKind::kFdd},
                                                              {"dim", FloppyKind::kDim}};
  if (argc < 4 || (!kWraps.count(argv[2]) && !kFloppies.count(argv[2]))) {
    std::fprintf(stderr,
                 "usage: make_test_image IMAGE bare|fdi|hdi|nhd|pc98|mbr|hdd|thd [--sector-bytes N] VOLUME...\n"
                 "       make_test_image IMAGE d88|nfd0|nfd1|fdd|dim [--write-protect] VOLUME...\n");
    return 2;
  }
  if (kFloppies.count(argv[2])) {
    bool protect = std::strcmp(argv[3], "--write-protect") == 0;
    return write_floppies(argv[1], kFloppies.at(argv[2]), protect, argc, argv, protect ? 4 : 3);
  }
  image_test::DiskSpec shape;
  shape.wrap = kWraps.at(argv[2]);
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sector-bytes") == 0 && i + 1 < argc) {
      shape.sector_bytes = static_cast<uint32_t>(std::atoi(argv[++i]));
    } else {
      shape.volumes.push_back(argv[i]);
    }
  }
  for (uint64_t offset : image_test::write_image(argv[1], shape)) std::printf("%llu\n", static_cast<unsigned long long>(offset));
  return 0;
}
