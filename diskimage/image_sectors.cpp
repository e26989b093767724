// The sector cache of a volume and the journaled commit of each call's changes.
#include "diskimage/image_sectors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cp932/dos_codes.h"

namespace platform::image {

namespace {

int read_fault() { return dos::kReadFault; }

}  // namespace

VolumeSectors::VolumeSectors(ImageHost* image, DiskIo* io, uint64_t offset, uint32_t sector_bytes, uint32_t sectors)
    : image_(image),
      io_(*io),
      journal_(*image->journal),
      offset_(offset),
      sector_bytes_(sector_bytes),
      sectors_(sectors) {
  size_t count = std::max(kMinSlots, kCacheBytes / sector_bytes);
  buffer_.resize(count * sector_bytes);
  slots_.resize(count + 1);  // the last one is the list's sentinel
  head_ = static_cast<uint32_t>(count);
  for (uint32_t i = 0; i <= head_; ++i) {  // every slot starts in the list, empty
    slots_[i].next = i == head_ ? 0 : i + 1;
    slots_[i].prev = i == 0 ? head_ : i - 1;
  }
}

void VolumeSectors::set_fat_copies(uint32_t first, uint32_t per_copy, uint32_t copies) {
  fat_first_ = first;
  fat_per_copy_ = per_copy;
  fat_copies_ = copies;
}

uint64_t VolumeSectors::offset_of(uint32_t sector) const {
  return offset_ + static_cast<uint64_t>(sector) * sector_bytes_;
}

// Moves a slot to the most recently used end of the list.
void VolumeSectors::touch(uint32_t slot) {
  Slot& s = slots_[slot];
  slots_[s.prev].next = s.next;
  slots_[s.next].prev = s.prev;
  s.prev = head_;
  s.next = slots_[head_].next;
  slots_[s.next].prev = slot;
  slots_[head_].next = slot;
}

void VolumeSectors::drop(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.valid) return;
  index_.erase(s.sector);
  if (s.dirty) --dirty_;
  s.valid = false;
  s.dirty = false;
}

// Writes the changes out early when they fill the cache.
int VolumeSectors::make_room() {
  if (dirty_ < slots_.size() - 1) return 0;
  std::vector<uint32_t> dirty = dirty_slots();
  if (int rc = journal_old(dirty)) return rc;
  early_ = true;  // from here on the image may change: a failure rolls it back
  return write_out(dirty);
}

// The slot of a sector, read from the image unless `fill` is false.
int VolumeSectors::slot_for(uint32_t sector, bool fill, uint32_t* slot) {
  if (sector >= sectors_) return read_fault();
  auto found = index_.find(sector);
  if (found != index_.end()) {
    *slot = found->second;
    touch(*slot);
    return 0;
  }
  if (int rc = make_room()) return rc;
  uint32_t victim = slots_[head_].prev;  // the least recently used slot that holds no change
  while (slots_[victim].dirty) victim = slots_[victim].prev;
  drop(victim);
  if (fill) {
    if (int rc = io_.read(offset_of(sector), data_of(victim), sector_bytes_)) return rc;
  }
  slots_[victim].sector = sector;
  slots_[victim].valid = true;
  index_[sector] = victim;
  touch(victim);
  *slot = victim;
  return 0;
}

int VolumeSectors::read(uint32_t sector, uint32_t at, void* out, uint32_t n) {
  if (broken_) return dos::kNotReady;
  if (at > sector_bytes_ || n > sector_bytes_ - at) return read_fault();
  uint32_t slot;
  if (int rc = slot_for(sector, true, &slot)) return rc;
  std::memcpy(out, data_of(slot) + at, n);
  return 0;
}

int VolumeSectors::write(uint32_t sector, uint32_t at, const void* in, uint32_t n) {
  if (broken_) return dos::kNotReady;
  if (at > sector_bytes_ || n > sector_bytes_ - at) return dos::kWriteFault;
  if (int rc = place(sector)) return rc;
  uint32_t slot;
  if (int rc = slot_for(sector, !(at == 0 && n == sector_bytes_), &slot)) return rc;
  std::memcpy(data_of(slot) + at, in, n);
  if (!slots_[slot].dirty) ++dirty_;
  slots_[slot].dirty = true;
  return 0;
}

int VolumeSectors::zero(uint32_t sector) {
  std::vector<uint8_t> zeros(sector_bytes_, 0);
  return write(sector, 0, zeros.data(), sector_bytes_);
}

int VolumeSectors::read_data(uint32_t first, uint32_t count, void* out) {
  if (broken_) return dos::kNotReady;
  if (first >= sectors_ || count > sectors_ - first) return read_fault();
  uint8_t* p = static_cast<uint8_t*>(out);
  uint32_t i = 0;
  while (i < count) {
    auto found = index_.find(first + i);
    if (found != index_.end()) {
      std::memcpy(p + static_cast<size_t>(i) * sector_bytes_, data_of(found->second), sector_bytes_);
      ++i;
      continue;
    }
    uint32_t run = 1;
    while (i + run < count && index_.find(first + i + run) == index_.end()) ++run;
    size_t bytes = static_cast<size_t>(run) * sector_bytes_;
    if (int rc = io_.read(offset_of(first + i), p + static_cast<size_t>(i) * sector_bytes_, bytes)) return rc;
    i += run;
  }
  return 0;
}

int VolumeSectors::write_fresh(uint32_t first, uint32_t count, const void* in) {
  if (broken_) return dos::kNotReady;
  if (first >= sectors_ || count > sectors_ - first) return dos::kWriteFault;
  const uint8_t* p = static_cast<const uint8_t*>(in);
  if (int rc = io_.place(offset_of(first), static_cast<size_t>(count) * sector_bytes_)) return rc;
  if (int err = io_.write(offset_of(first), p, static_cast<size_t>(count) * sector_bytes_)) {
    return fail_write(err);
  }
  for (uint32_t i = 0; i < count; ++i) {  // a cached copy takes the new bytes too
    auto found = index_.find(first + i);
    if (found != index_.end()) std::memcpy(data_of(found->second), p + static_cast<size_t>(i) * sector_bytes_, sector_bytes_);
  }
  return 0;
}

void VolumeSectors::copies_of(uint32_t sector, std::vector<uint32_t>* out) const {
  out->clear();
  out->push_back(sector);
  if (fat_per_copy_ == 0 || sector < fat_first_ || sector - fat_first_ >= fat_per_copy_) return;
  for (uint32_t k = 1; k < fat_copies_; ++k) out->push_back(sector + k * fat_per_copy_);
}

std::vector<uint32_t> VolumeSectors::dirty_slots() const {
  std::vector<uint32_t> dirty;
  for (uint32_t i = 0; i < head_; ++i) {
    if (slots_[i].valid && slots_[i].dirty) dirty.push_back(i);
  }
  std::sort(dirty.begin(), dirty.end(), [&](uint32_t a, uint32_t b) { return slots_[a].sector < slots_[b].sector; });
  return dirty;
}

// The old bytes of every sector that the changes will overwrite, into the
// journal, flushed.
int VolumeSectors::journal_old(const std::vector<uint32_t>& slots) {
  std::vector<uint32_t> copies;
  for (uint32_t slot : slots) {
    copies_of(slots_[slot].sector, &copies);
    for (uint32_t sector : copies) {
      if (sector >= sectors_) return dos::kWriteFault;
      if (!journaled_.insert(sector).second) continue;
      if (int rc = io_.journal_old(offset_of(sector), sector_bytes_)) return rc;
    }
  }
  if (int rc = io_.journal_header()) return rc;
  if (int err = journal_.flush()) return fail_write(err);
  return 0;
}

int VolumeSectors::write_out(const std::vector<uint32_t>& slots) {
  std::vector<uint32_t> copies;
  for (uint32_t slot : slots) {
    copies_of(slots_[slot].sector, &copies);
    for (uint32_t sector : copies) {
      if (int err = io_.write(offset_of(sector), data_of(slot), sector_bytes_)) return fail_write(err);
    }
    slots_[slot].dirty = false;
    --dirty_;
  }
  if (int err = io_.write_header()) return fail_write(err);
  return 0;
}

int VolumeSectors::place(uint32_t sector) {
  if (!io_.places_sectors()) return 0;
  std::vector<uint32_t> copies;
  copies_of(sector, &copies);
  for (uint32_t s : copies) {
    if (s >= sectors_) return dos::kWriteFault;
    if (int rc = io_.place(offset_of(s), sector_bytes_)) return rc;
  }
  return 0;
}

int VolumeSectors::fail_write(int host_errno) {
  if (host_errno == EROFS || host_errno == EACCES || host_errno == EPERM) return dos::kWriteProtected;
  return dos::kWriteFault;
}

int VolumeSectors::commit() {
  if (broken_) return dos::kNotReady;
  if (!changed()) return 0;
  std::vector<uint32_t> dirty = dirty_slots();
  int rc = journal_old(dirty);
  if (rc == 0) {
    early_ = true;  // from here on the image may change: a failure rolls it back
    rc = write_out(dirty);
  }
  if (rc == 0) {
    if (int err = image_->file.sync()) rc = fail_write(err);
  }
  if (rc != 0) {
    abort();
    return rc;
  }
  journal_.finish();
  journaled_.clear();
  early_ = false;
  return 0;
}

void VolumeSectors::abort() {
  if (early_) {
    if (journal_.roll_back() != 0) broken_ = true;
  } else {
    journal_.finish();
  }
  for (uint32_t i = 0; i < head_; ++i) drop(i);
  journaled_.clear();
  early_ = false;
}

void VolumeSectors::forget() {
  for (uint32_t i = 0; i < head_; ++i) {
    if (!slots_[i].dirty) drop(i);
  }
}

}  // namespace platform::image
