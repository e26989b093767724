// FAT entries of 12, 16 and 28 bits, checked chains and allocation.
#include "diskimage/fat_table.h"

#include <vector>

#include "cp932/dos_codes.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

// Finds, reads and rewrites single FAT entries through the volume's sectors, and builds chain
// walking, allocation and freeing on top. get and set share the place arithmetic of entry_place,
// and chain changes go through set, which keeps free_ in step. The search for a free cluster
// starts at hint_ and passes over what reserved_, freed_ and freed_now_ hold. A call's changes end
// with end_call when it commits, after record_free_count, or with forget when it is rolled back.
uint32_t end_minimum(FatType type) {
  return type == FatType::kFat12 ? 0xFF8 : type == FatType::kFat16 ? 0xFFF8 : 0x0FFFFFF8;
}

uint32_t entry_bytes(FatType type) { return type == FatType::kFat32 ? 4 : 2; }

}  // namespace

FatTable::FatTable(VolumeSectors* sectors, const FatLayout& layout) : sectors_(sectors), layout_(layout) {}

uint32_t FatTable::end_mark() const {
  return layout_.type == FatType::kFat12 ? 0xFFF : layout_.type == FatType::kFat16 ? 0xFFFF : 0x0FFFFFFF;
}

// The sector and byte of an entry (FAT12 entries may run into the next sector).
int FatTable::entry_place(uint32_t cluster, uint32_t* sector, uint32_t* at) const {
  if (cluster > layout_.max_cluster()) return dos::kReadFault;
  // Two FAT12 entries share three bytes. Cluster 341 starts at byte 341 + 170 = 511, so with
  // 512-byte sectors its second byte is the first of the next sector.
  uint64_t byte = layout_.type == FatType::kFat12 ? cluster + cluster / 2 : uint64_t{cluster} * entry_bytes(layout_.type);
  *sector = layout_.fat_first + static_cast<uint32_t>(byte / layout_.sector_bytes);
  *at = static_cast<uint32_t>(byte % layout_.sector_bytes);
  return 0;
}

int FatTable::read_entry_bytes(uint32_t cluster, uint8_t* b) {
  uint32_t sector;
  uint32_t at;
  if (int rc = entry_place(cluster, &sector, &at)) return rc;
  uint32_t n = layout_.type == FatType::kFat12 ? 2 : entry_bytes(layout_.type);
  uint32_t first = n < layout_.sector_bytes - at ? n : layout_.sector_bytes - at;
  if (int rc = sectors_->read(sector, at, b, first)) return rc;
  return first < n ? sectors_->read(sector + 1, 0, b + first, n - first) : 0;
}

int FatTable::get(uint32_t cluster, uint32_t* value) {
  uint8_t b[4];
  if (int rc = read_entry_bytes(cluster, b)) return rc;
  switch (layout_.type) {
    // The 12 bits are the upper part of the word for an odd cluster and the lower part for an even
    // one: from 0x1234 an odd cluster gets 0x123, an even one 0x234.
    case FatType::kFat12: *value = cluster & 1 ? get16(b) >> 4 : get16(b) & 0xFFF; break;
    case FatType::kFat16: *value = get16(b); break;
    case FatType::kFat32: *value = get32(b) & 0x0FFFFFFF; break;
  }
  return 0;
}

int FatTable::set(uint32_t cluster, uint32_t value) {
  if (!valid_cluster(cluster)) return dos::kWriteFault;
  uint32_t old;
  if (int rc = get(cluster, &old)) return rc;
  uint8_t b[4];
  if (int rc = read_entry_bytes(cluster, b)) return rc;
  switch (layout_.type) {
    case FatType::kFat12: {
      uint32_t word = get16(b);
      // The word also holds four bits of the neighbouring entry, which have to survive. Setting an
      // odd cluster to 0xFFF turns 0x1234 into 0xFFF4; an even one gives 0x1FFF.
      word = cluster & 1 ? (word & 0x000F) | (value & 0xFFF) << 4 : (word & 0xF000) | (value & 0xFFF);
      put16(b, word);
      break;
    }
    case FatType::kFat16: put16(b, value); break;
    case FatType::kFat32: put32(b, (get32(b) & 0xF0000000) | (value & 0x0FFFFFFF)); break;
  }
  uint32_t sector = 0;
  uint32_t at = 0;
  entry_place(cluster, &sector, &at);
  uint32_t n = layout_.type == FatType::kFat12 ? 2 : entry_bytes(layout_.type);
  uint32_t first = n < layout_.sector_bytes - at ? n : layout_.sector_bytes - at;
  if (int rc = sectors_->write(sector, at, b, first)) return rc;
  if (first < n) {
    if (int rc = sectors_->write(sector + 1, 0, b + first, n - first)) return rc;
  }
  // Adds 1 when a used entry becomes free, takes 1 away when a free one is used, and changes
  // nothing when a link merely moves.
  if (free_ >= 0) free_ += (old != 0 && value == 0) - (old == 0 && value != 0);
  changed_ = true;
  return 0;
}

// Checks a single link, so a chain that loops passes here; whoever follows it needs a bound of
// their own, such as LoopCheck.
int FatTable::next(uint32_t cluster, uint32_t* next) {
  uint32_t v;
  if (int rc = get(cluster, &v)) return rc;
  // End marks lie above the last cluster, so they are picked out before valid_cluster would take
  // them for a fault.
  if (v >= end_minimum(layout_.type)) {
    *next = 0;
    return 0;
  }
  if (!valid_cluster(v)) return dos::kReadFault;
  *next = v;
  return 0;
}

// The first cluster in [from, to] that is free and not held, or 0.
int FatTable::scan_free(uint32_t from, uint32_t to, uint32_t* found) {
  *found = 0;
  for (uint32_t c = from; c <= to; ++c) {
    uint32_t v;
    if (int rc = get(c, &v)) return rc;
    if (v == 0 && !held(c)) {
      *found = c;
      return 0;
    }
  }
  return 0;
}

void FatTable::after_checkpoints() {
  // A new checkpoint count means that what committed calls freed may be taken again. freed_now_
  // stays, since the current call is not committed yet.
  if (sectors_->checkpoints() == checkpoints_) return;
  checkpoints_ = sectors_->checkpoints();
  freed_.clear();
}

int FatTable::find_free(uint32_t* cluster) {
  after_checkpoints();
  if (int rc = find_unheld(cluster)) return rc;
  if (*cluster != 0 || freed_.empty()) return 0;
  // Only clusters that wait for a checkpoint are left: make one.
  if (int rc = sectors_->checkpoint()) return rc;
  after_checkpoints();
  return freed_.empty() ? find_unheld(cluster) : 0;
}

int FatTable::find_unheld(uint32_t* cluster) {
  uint32_t last = layout_.max_cluster();
  if (hint_ < 2 || hint_ > last) hint_ = 2;
  if (int rc = scan_free(hint_, last, cluster)) return rc;
  // Goes round once: with hint_ at 50 and 100 the last cluster, 50 to 100 are tried first, then 2
  // to 49.
  if (*cluster == 0 && hint_ > 2) {
    if (int rc = scan_free(2, hint_ - 1, cluster)) return rc;
  }
  if (*cluster != 0) hint_ = *cluster + 1;
  return 0;
}

int FatTable::allocate(uint32_t tail, uint32_t* cluster) {
  if (int rc = find_free(cluster)) return rc;
  if (*cluster == 0) return 0;
  // The new cluster gets its end mark before the tail points at it, so that the chain does not run
  // into a free entry in between.
  if (int rc = set(*cluster, end_mark())) return rc;
  return tail ? set(tail, *cluster) : 0;
}

int FatTable::free_chain(uint32_t first, bool keep) {
  // A link that leads nowhere ends the chain: what it pointed at was never
  // this file's. Freeing as it goes also ends a loop where it closes.
  uint32_t c = first;
  // The link is read before it is overwritten. With keep and a loop 5, 6, 5, cluster 5 becomes an
  // end mark, 6 becomes 0, and coming back to 5 reads the end mark and stops.
  for (uint32_t steps = 0; valid_cluster(c) && steps <= layout_.clusters; ++steps) {
    uint32_t v;
    if (int rc = get(c, &v)) return rc;
    if (keep && c == first) {
      if (int rc = set(c, end_mark())) return rc;
    } else {
      if (int rc = set(c, 0)) return rc;
      freed_now_.insert(c);
    }
    if (v >= end_minimum(layout_.type)) break;
    c = v;
  }
  return 0;
}

// Counts the free entries sector by sector (the FAT is never held whole).
int FatTable::count_free(uint32_t* count) {
  *count = 0;
  uint32_t last = layout_.max_cluster();
  if (layout_.type == FatType::kFat12) {
    for (uint32_t c = 2; c <= last; ++c) {
      uint32_t v;
      if (int rc = get(c, &v)) return rc;
      *count += v == 0;
    }
    return 0;
  }
  uint32_t size = entry_bytes(layout_.type);
  uint32_t per_sector = layout_.sector_bytes / size;
  std::vector<uint8_t> sector(layout_.sector_bytes);
  for (uint32_t c = 2; c <= last;) {
    uint32_t s = layout_.fat_first + c / per_sector;
    if (int rc = sectors_->read_data(s, 1, sector.data())) return rc;
    for (uint32_t i = c % per_sector; i < per_sector && c <= last; ++i, ++c) {
      uint32_t v = size == 2 ? get16(&sector[i * 2]) : get32(&sector[i * 4]) & 0x0FFFFFFF;
      *count += v == 0;
    }
  }
  return 0;
}

int FatTable::available(uint32_t* count) {
  if (free_ < 0) {
    uint32_t n;
    if (int rc = count_free(&n)) return rc;
    free_ = n;
  }
  // Reserved clusters are still free in the FAT, so they are taken off. Those waiting for a
  // checkpoint are not, as find_free can make one to get at them.
  int64_t held_free = static_cast<int64_t>(reserved_.size());
  *count = free_ > held_free ? static_cast<uint32_t>(free_ - held_free) : 0;
  return 0;
}

int FatTable::record_free_count() {
  // end_call clears changed_, so this has to run before it.
  if (!changed_ || layout_.type != FatType::kFat32 || layout_.fsinfo_sector == 0) return 0;
  uint8_t head[4];
  uint8_t middle[4];
  if (int rc = sectors_->read(layout_.fsinfo_sector, 0, head, 4)) return rc;
  if (int rc = sectors_->read(layout_.fsinfo_sector, 484, middle, 4)) return rc;
  if (get32(head) != 0x41615252 || get32(middle) != 0x61417272) return 0;  // no information sector after all
  if (free_ < 0) {
    uint32_t n;
    if (int rc = count_free(&n)) return rc;
    free_ = n;
  }
  uint8_t count[4];
  put32(count, static_cast<uint32_t>(free_));
  return sectors_->write(layout_.fsinfo_sector, 488, count, 4);
}

void FatTable::forget() {
  free_ = -1;
  hint_ = 2;
  freed_now_.clear();  // what committed calls freed still waits for a checkpoint
  changed_ = false;
}

}  // namespace platform::image
