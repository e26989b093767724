// The sectors of a floppy image: the grid of logical sectors, the lookup by
// ids, the checks of where their data lies, and FDD's places at the end.
#include "diskimage/floppy_map.h"

#include <algorithm>
#include <map>

#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

// Turns byte ranges of a floppy into places in its image file, sector by sector. The tracks are
// filled in by others; check_data then marks sectors whose data cannot be read, and use_usual_grid
// or use_grid sets the grid, without which pieces and place refuse and disk_bytes gives 0. pieces
// and place look sectors up through find, and place notes each sector it changes in given_ until
// end_transaction keeps or undoes it.
constexpr uint32_t kMaxTrackSectors = 255;

}  // namespace

uint32_t sector_size_of_code(uint32_t n) { return n <= 7 ? 128u << n : 0; }

void FloppyMap::check_data(uint64_t data_start, uint64_t file_size) {
  std::vector<FloppySector*> stored;
  for (FloppyTrack& t : tracks) {
    for (FloppySector& s : t.sectors) {
      if (!s.stored || s.fault) continue;
      // s.at is compared with file_size first, so that the subtraction after it cannot wrap.
      if (s.at < data_start || s.at > file_size || file_size - s.at < s.bytes || s.bytes == 0) {
        s.fault = true;
      } else {
        stored.push_back(&s);
      }
    }
  }
  std::sort(stored.begin(), stored.end(), [](const FloppySector* a, const FloppySector* b) { return a->at < b->at; });
  for (size_t i = 1; i < stored.size(); ++i) {
    // Sorted by place, overlapping neighbours show at once: 512 bytes at 100 end at 612 and run
    // into a sector at 400.
    if (stored[i - 1]->at + stored[i - 1]->bytes > stored[i]->at) {  // two sectors over the same bytes
      stored[i - 1]->fault = true;
      stored[i]->fault = true;
    }
  }
}

void FloppyMap::use_usual_grid() {
  std::map<std::pair<uint32_t, uint32_t>, int> shapes;  // (sectors, size) -> tracks
  bool head1 = false;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::vector<FloppySector>& s = tracks[i].sectors;
    if (s.empty()) continue;
    head1 = head1 || (i & 1);
    ++shapes[{static_cast<uint32_t>(s.size()), s[0].bytes}];
  }
  std::pair<uint32_t, uint32_t> best{0, 0};
  int most = 0;
  for (const auto& [shape, count] : shapes) {
    // The map runs in order of sector count and size, so on a tie the smaller shape stays.
    if (count > most) {
      most = count;
      best = shape;
    }
  }
  sector_bytes_ = best.second;
  track_sectors_ = best.first > kMaxTrackSectors ? kMaxTrackSectors : best.first;
  heads_ = head1 ? 2 : 1;
}

bool FloppyMap::use_grid(uint32_t sector_bytes, uint32_t track_sectors, uint32_t heads) {
  if (sector_bytes == 0 || track_sectors == 0 || track_sectors > kMaxTrackSectors || heads == 0 || heads > 2) {
    return false;
  }
  sector_bytes_ = sector_bytes;
  track_sectors_ = track_sectors;
  heads_ = heads;
  return true;
}

uint64_t FloppyMap::disk_bytes() const {
  size_t last = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (!tracks[i].sectors.empty()) last = i + 1;
  }
  if (last == 0 || heads_ == 0) return 0;
  // Tracks stand two to a cylinder even on a one-headed disk: with the last at index 153, last is
  // 154 and there are 77 cylinders.
  uint64_t cylinders = (last - 1) / 2 + 1;
  return cylinders * heads_ * track_sectors_ * sector_bytes_;
}

const FloppySector* FloppyMap::find(uint64_t lba) const {
  if (track_sectors_ == 0 || heads_ == 0) return nullptr;
  // With 8 sectors and 2 heads, sector 27 is in track 3, so cylinder 1, head 1, id 4, at position
  // 3 in tracks.
  uint64_t track = lba / track_sectors_;
  uint64_t cylinder = track / heads_;
  uint64_t head = track % heads_;
  uint32_t r = static_cast<uint32_t>(lba % track_sectors_) + 1;
  uint64_t at = cylinder * 2 + head;
  if (at >= tracks.size()) return nullptr;
  for (const FloppySector& s : tracks[at].sectors) {
    if (s.r != r || s.c != cylinder || s.h != head) continue;
    bool usable = !s.fault && s.bytes == sector_bytes_ && sector_size_of_code(s.n) == s.bytes;
    return usable ? &s : nullptr;  // the first of its ids, as a controller finds it
  }
  return nullptr;
}

bool FloppyMap::pieces(uint64_t offset, uint64_t n, std::vector<Piece>* out) const {
  if (sector_bytes_ == 0) return false;
  while (n > 0) {
    const FloppySector* s = find(offset / sector_bytes_);
    if (!s) return false;
    uint32_t within = static_cast<uint32_t>(offset % sector_bytes_);
    // With 1024-byte sectors, 100 bytes from offset 1000 become 24 of sector 0 and 76 of sector 1.
    uint32_t part = static_cast<uint32_t>(std::min<uint64_t>(n, sector_bytes_ - within));
    if (s->stored) {
      out->push_back(Piece{s->at + within, part, true, 0});
    } else {
      out->push_back(Piece{0, part, false, s->fill});
    }
    offset += part;
    n -= part;
  }
  return true;
}

bool FloppyMap::place(uint64_t offset, uint64_t n, uint64_t* file_end, std::vector<HeaderWrite>* header) {
  if (sector_bytes_ == 0) return false;
  uint64_t end = offset + n;
  for (uint64_t lba = offset / sector_bytes_; lba * sector_bytes_ < end; ++lba) {
    FloppySector* s = find(lba);
    // Sectors placed earlier in this loop stay changed; end_transaction(false) takes them back.
    if (!s) return false;
    if (s->stored) continue;
    if (!appends || *file_end + s->bytes > 0xFFFFFFFFu) return false;  // the entry holds a 32-bit offset
    // Copied before it changes; the pointer leads into tracks, which must not be resized until the
    // transaction ends.
    given_.push_back(Given{s, *s});
    s->stored = true;
    s->at = *file_end;
    *file_end += s->bytes;
    // Readers differ on which field they trust: the fill byte says stored, and the offset is set.
    header->push_back(HeaderWrite{s->entry_at + 4, {0xFF}});
    HeaderWrite where{s->entry_at + 8, std::vector<uint8_t>(4)};
    put32(where.bytes.data(), static_cast<uint32_t>(s->at));
    header->push_back(where);
  }
  return true;
}

void FloppyMap::end_transaction(bool keep) {
  if (!keep) {
    for (auto g = given_.rbegin(); g != given_.rend(); ++g) *g->sector = g->before;
  }
  given_.clear();
}

}  // namespace platform::image
