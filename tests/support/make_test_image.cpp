// The image writer of the tests as a program, for the tests that drive the
// programs from Python: wraps volume files (made by mkfs.fat) in a container
// or partition table and prints each volume's byte offset in the image, one
// a line.
//
//   make_test_image IMAGE bare|fdi|hdi|nhd|pc98|mbr [--sector-bytes N] VOLUME...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tests/support/image_fixture.h"

int main(int argc, char** argv) {
  using image_test::Wrap;
  static const std::map<std::string, Wrap> kWraps = {{"bare", Wrap::kBare}, {"fdi", Wrap::kFdi},
                                                     {"hdi", Wrap::kHdi},   {"nhd", Wrap::kNhd},
                                                     {"pc98", Wrap::kPc98}, {"mbr", Wrap::kMbr}};
  if (argc < 4 || !kWraps.count(argv[2])) {
    std::fprintf(stderr, "usage: make_test_image IMAGE bare|fdi|hdi|nhd|pc98|mbr [--sector-bytes N] VOLUME...\n");
    return 2;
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
