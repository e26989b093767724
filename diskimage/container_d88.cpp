// D88 / D98 floppy images. No signature: a file is taken only when every
// disk in it agrees with the file in every offset and size, and the disks
// follow one another to the file's end.
//
// A disk: a header of 0x2B0 bytes (0x2A0 in old files, which keep 160
// track offsets instead of 164: the first track offset that is not zero
// says which), then its tracks.
//   0x00 17  name, NUL-ended           0x1B  1  media: 0x00 2D, 0x10 2DD, 0x20 2HD
//   0x11  9  reserved                  0x1C  4  disk size, header included
//   0x1A  1  write protect (not 0)     0x20 4n  track offsets from the disk's start (0: none)
// A track is its sectors one after another, each a 16-byte header, then
// its data:
//   0 C, 1 H, 2 R, 3 N (size 128 << N), 4 uint16 sectors in the track,
//   6 density, 7 deleted mark, 8 status, 9-13 reserved, 14 uint16 data size
// Track i is cylinder i / 2, head i % 2. A sector with an error status or
// a deleted mark is a fault. Tracks may not overlap one another.
#include <algorithm>
#include <cstring>
#include <utility>

#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

constexpr uint32_t kHeader = 0x2B0;
constexpr uint32_t kOldHeader = 0x2A0;
constexpr size_t kTracks = 164;
constexpr size_t kOldTracks = 160;
constexpr uint32_t kSectorHeader = 16;

const char* media_name(uint8_t media) {
  switch (media) {
    case 0x00: return "2D";
    case 0x10: return "2DD";
    case 0x20: return "2HD";
    case 0x30: return "1D";
    case 0x40: return "1DD";
    default: return nullptr;
  }
}

// The bytes of a disk from an offset on, read a track's worth at a time
// (a track's sector headers lie between its sectors' data).
class DiskBytes {
 public:
  DiskBytes(const ReadAt& file, uint64_t disk, uint32_t size) : file_(file), disk_(disk), size_(size) {}
  // n bytes at `at`, or null when they are not all inside the disk.
  const uint8_t* at(uint32_t offset, uint32_t n) {
    if (offset > size_ || size_ - offset < n) return nullptr;
    if (offset < first_ || offset + n > first_ + buffer_.size()) {
      uint32_t want = std::min<uint32_t>(size_ - offset, std::max<uint32_t>(n, kChunk));
      buffer_.resize(want);
      if (!file_(disk_ + offset, buffer_.data(), want)) return nullptr;
      first_ = offset;
    }
    return buffer_.data() + (offset - first_);
  }

 private:
  static constexpr uint32_t kChunk = 32 * 1024;
  const ReadAt& file_;
  uint64_t disk_;
  uint32_t size_;
  uint32_t first_ = 0;
  std::vector<uint8_t> buffer_;
};

// The sectors of one track, from `at` (an offset in the disk); false when
// they do not all lie inside the disk. `end` receives where the track ends.
bool read_track(DiskBytes& bytes, uint64_t disk, uint32_t size, uint32_t at, FloppyTrack* track, uint32_t* end) {
  const uint8_t* h = bytes.at(at, kSectorHeader);
  if (!h) return false;
  uint32_t count = get16(h + 4);
  if (count == 0 || count > (size - at) / kSectorHeader) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!(h = bytes.at(at, kSectorHeader))) return false;
    uint32_t data = get16(h + 14);
    if (size - at - kSectorHeader < data) return false;
    FloppySector s;
    s.c = h[0];
    s.h = h[1];
    s.r = h[2];
    s.n = h[3];
    s.at = disk + at + kSectorHeader;
    s.bytes = data;
    s.fault = h[7] != 0 || h[8] != 0;
    track->sectors.push_back(s);
    at += kSectorHeader + data;
  }
  *end = at;
  return true;
}

// One disk at `disk` in the file; false when it does not agree with the file.
bool read_disk(const ReadAt& file, uint64_t file_size, uint64_t disk, FloppyMap* out) {
  uint8_t h[kHeader] = {};
  if (file_size - disk < kOldHeader || !file(disk, h, std::min<uint64_t>(kHeader, file_size - disk))) return false;
  uint32_t size = get32(h + 0x1C);
  const char* media = media_name(h[0x1B]);
  if (!media || size < kOldHeader || size > file_size - disk) return false;
  uint32_t first = 0;
  for (size_t i = 0; i < kTracks && first == 0; ++i) first = get32(h + 0x20 + 4 * i);
  uint32_t header = first == kOldHeader ? kOldHeader : kHeader;
  size_t track_count = header == kOldHeader ? kOldTracks : kTracks;
  if (size < header || (first != 0 && first < header)) return false;
  out->tracks.assign(track_count, FloppyTrack());
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  DiskBytes bytes(file, disk, size);
  for (size_t i = 0; i < track_count; ++i) {
    uint32_t at = get32(h + 0x20 + 4 * i);
    if (at == 0) continue;
    uint32_t end = 0;
    if (at < header || !read_track(bytes, disk, size, at, &out->tracks[i], &end)) return false;
    spans.emplace_back(at, end);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second) return false;  // two tracks over the same bytes
  }
  size_t name = 0;
  while (name < 17 && h[name] != 0) ++name;
  out->name.assign(reinterpret_cast<const char*>(h), name);
  out->media = media;
  out->write_protected = h[0x1A] != 0;
  out->base = disk;
  return true;
}

}  // namespace

bool read_d88(const ReadAt& file, uint64_t file_size, std::vector<FloppyMap>* disks) {
  disks->clear();
  uint64_t at = 0;
  while (at < file_size) {
    FloppyMap disk;
    if (!read_disk(file, file_size, at, &disk)) return false;
    uint8_t size[4];
    if (!file(at + 0x1C, size, sizeof size)) return false;
    at += get32(size);
    disks->push_back(std::move(disk));
  }
  return !disks->empty();
}

}  // namespace platform::image
