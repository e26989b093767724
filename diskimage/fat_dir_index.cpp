// The name indexes of large directories.
#include "diskimage/fat_dir_index.h"

#include <algorithm>

#include "sjis/text.h"

namespace platform::image {

namespace {

// The label bit without the directory bit. A long-name slot, whose attributes are 0x0F, passes
// too, so the test is meant for an entry's short slot.
bool is_label(const Slot& s) { return (s[kSlotAttributes] & 0x18) == 0x08; }

// The long name held by the long-name slots of an entry (CP932), or "" when
// it has a character that CP932 lacks (such names are never looked up).
std::string long_name_of(const std::vector<Slot>& slots) {
  std::u16string name;
  // Begins at the slot before the short entry, which is the last: with 3 slots, i is 1, then 0. An
  // empty vector would make the start wrap round.
  for (size_t i = slots.size() - 1; i-- > 0;) {  // the last piece comes first on the disk
    char16_t piece[kLongNameChars];
    size_t n = read_long_name_piece(slots[i].data(), piece);
    name.append(piece, n);
    if (n < kLongNameChars) break;
  }
  bool lossy = false;
  std::string out = name.empty() ? std::string() : cp932_of(name, &lossy);
  return lossy ? std::string() : out;
}

void add_name(DirIndexes::Index* ix, const std::string& name, uint32_t first) {
  if (!name.empty()) ix->names.emplace(DirIndexes::key(name), first);
}

void remove_name(DirIndexes::Index* ix, const std::string& name, uint32_t first) {
  if (name.empty()) return;
  auto [from, to] = ix->names.equal_range(DirIndexes::key(name));
  for (auto it = from; it != to; ++it) {
    // Other entries, or this entry's other name, may share the key, so just one pair with this
    // slot goes, matching the one that add_name() put in for each name.
    if (it->second == first) {
      ix->names.erase(it);
      return;
    }
  }
}

}  // namespace

// FNV-1a of the name with single-byte letters folded to capitals.
uint64_t DirIndexes::key(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < name.size();) {
    size_t n = sjis::pair_length(name, i);
    for (size_t k = 0; k < n; ++k) {
      auto c = static_cast<uint8_t>(name[i + k]);
      // Only single bytes are folded: the second byte of a pair can have a letter's value, and
      // folding it would give different characters one key.
      if (n == 1) c = sjis::ascii_upper(c);
      h = (h ^ c) * 0x100000001b3ull;
    }
    i += n;
  }
  return h;
}

DirIndexes::Index* DirIndexes::find(uint32_t dir) {
  for (auto it = indexes_.begin(); it != indexes_.end(); ++it) {
    if (it->dir != dir) continue;
    // splice() moves the node itself, so pointers to the index stay valid while it becomes the
    // last in line to be dropped.
    if (it != indexes_.begin()) indexes_.splice(indexes_.begin(), indexes_, it);
    return &indexes_.front();
  }
  return nullptr;
}

void DirIndexes::keep(uint32_t dir, const std::vector<Named>& entries, uint32_t first_free) {
  drop(dir);
  if (indexes_.size() >= kMaxIndexes) indexes_.pop_back();
  Index ix;
  ix.dir = dir;
  ix.first_free = first_free;
  for (const Named& e : entries) {
    add_name(&ix, e.short_name, e.first_slot);
    add_name(&ix, e.long_name, e.first_slot);
  }
  indexes_.push_front(std::move(ix));
}

void DirIndexes::added(uint32_t dir, const std::vector<Slot>& slots, uint32_t first) {
  Index* ix = find(dir);
  if (!ix || slots.empty()) return;
  uint32_t end = first + static_cast<uint32_t>(slots.size());
  // With first_free at 300, an entry of 3 slots written at 300 moves it to 303; one written at 310
  // leaves it, since slot 300 may still be free.
  if (first <= ix->first_free && end > ix->first_free) ix->first_free = end;
  if (is_label(slots.back())) return;  // labels are not looked up by name
  ShortName short_name;
  std::copy_n(slots.back().begin(), short_name.size(), short_name.begin());
  add_name(ix, text_of(short_name), first);
  if (slots.size() > 1) add_name(ix, long_name_of(slots), first);
}

void DirIndexes::erased(uint32_t dir, const ShortName& short_name, const std::string& long_name, uint32_t first) {
  Index* ix = find(dir);
  if (!ix) return;
  remove_name(ix, text_of(short_name), first);
  remove_name(ix, long_name, first);
  // The deleted slots can be used again: erasing an entry at 120 pulls first_free from 300 back to
  // 120.
  ix->first_free = std::min(ix->first_free, first);
}

void DirIndexes::drop(uint32_t dir) {
  indexes_.remove_if([dir](const Index& ix) { return ix.dir == dir; });
}

}  // namespace platform::image
