// What a power cut may leave of an image and its journal: the changes
// recorded from the host files (diskimage/image_host.h) replayed up to each
// point, and at each point the states that a disk that keeps nothing it was
// not told to flush may hold.
//
// The model, in its own words:
// - A file's bytes are on the disk as of its last flush. Each write since
//   then, cut into 512-byte pieces at multiples of 512 in the file, may or
//   may not have reached the disk, in any order; a truncation too.
// - A write that grew the file may have left only the new size: zeros
//   where its bytes would be.
// - A name (a create, a removal) is on the disk once its directory was
//   flushed; before that the directory may show the old name or the new.
//   A removed file that comes back holds what it held as of its last flush.
// At each point the states are: nothing since the flushes, everything (as a
// kill leaves it), and a fixed number of random choices between the two
// (the same every run).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "diskimage/image_host.h"

namespace image_test {

struct CrashState {
  size_t point = 0;       // how many recorded changes had been made
  std::string what;       // "flushed only", "everything", "random N"
  std::string image;      // the image file's bytes
  bool journal = false;   // whether the journal file is there
  std::string journal_bytes;
};

// Calls `check` for every state (the image at `image_path`, whose bytes
// were `image_before` when the recording began without a journal).
// `randoms`: the random states at each point.
void for_each_crash_state(const std::string& image_path, const std::string& image_before,
                          const std::vector<platform::image::HostChange>& changes, int randoms,
                          const std::function<void(const CrashState&)>& check);

}  // namespace image_test
