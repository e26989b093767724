// The next program to open an image after a power cut, as the crash-state
// check runs it on each state of the image and its journal: it opens one
// partition through the volume library, which rolls back (or redoes) what
// the journal beside the image holds, and then reads the volume the way a
// user's program would.
//
//   crash_opener open IMAGE PARTITION   opens the volume and closes it again:
//                                       "ready", or "not ready: " and why
//                                       (exit status 0 or 3)
//   crash_opener list IMAGE PARTITION   every directory and file of the
//                                       volume, one a line, as
//                                       "PATH\tdir" or "PATH\tSIZE\tFNV64";
//                                       "error ..." and status 1 when a read fails
//
// PATH is the DOS path from the root in short names ("\SUB\MENU.MNU"), FNV64
// the 64-bit FNV-1a checksum of the file's bytes in hexadecimal, which the
// check computes the same way over the bytes that mtools reads.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "diskimage/image_volume.h"

namespace {

using platform::image::DirCursor;
using platform::image::Entry;
using platform::image::Volume;

constexpr int kDirectory = 0x10;

uint64_t fnv64(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// The bytes of a file, or the DOS error that stopped the read.
int read_file(Volume& v, const std::string& path, std::string* out) {
  int file;
  if (int rc = v.open_file(path, platform::image::kModeRead, &file)) return rc;
  char buffer[4096];
  for (;;) {
    uint32_t done = 0;
    int rc = v.read(file, buffer, sizeof buffer, &done);
    if (rc != 0) {
      v.close(file);
      return rc;
    }
    if (done == 0) break;
    out->append(buffer, done);
  }
  return v.close(file);
}

// Prints a directory's entries and everything below them: 0 or 1 after a failure.
int list(Volume& v, const std::string& dir, int depth) {
  if (depth > 32) {
    std::printf("error %s: directories nested too deep\n", dir.c_str());
    return 1;
  }
  DirCursor cursor;
  if (int rc = v.open_dir(dir.empty() ? "\\" : dir, &cursor)) {
    std::printf("error %s: listing failed with %d\n", dir.c_str(), rc);
    return 1;
  }
  for (;;) {
    Entry e;
    int rc = v.next_entry(&cursor, &e);
    if (rc != 0) break;  // the end of the directory (or a read error, reported by the reads below)
    if (e.short_name == "." || e.short_name == "..") continue;
    std::string path = dir + "\\" + e.short_name;
    if (e.attributes & kDirectory) {
      std::printf("%s\tdir\n", path.c_str());
      if (list(v, path, depth + 1)) return 1;
      continue;
    }
    std::string bytes;
    if (int rc2 = read_file(v, path, &bytes)) {
      std::printf("error %s: read failed with %d\n", path.c_str(), rc2);
      return 1;
    }
    std::printf("%s\t%zu\t%016" PRIx64 "\n", path.c_str(), bytes.size(), fnv64(bytes));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crash_opener open|list IMAGE PARTITION\n");
    return 2;
  }
  std::string mode = argv[1];
  std::unique_ptr<Volume> v;
  std::string message;
  if (Volume::open(argv[2], std::atoi(argv[3]), &v, &message) != platform::image::OpenError::kNone) {
    std::printf("not ready: %s\n", message.c_str());
    return 3;
  }
  if (mode == "open") {
    std::printf("ready\n");
    v.reset();
    return 0;
  }
  int rc = list(*v, "", 0);
  v.reset();
  return rc;
}
