// Host directories with DOS long and short names.
#include "int21/dos_listing.h"

#include <algorithm>
#include <cstring>

#include "cp932/dos_names.h"
#include "cp932/dos_short_name.h"
#include "int21/dos_alias_pass.h"
#include "int21/dos_pending.h"
#include "sjis/text.h"

namespace platform::dos {

namespace {

// The length of a host name is kept in one byte, so add() leaves out longer names.
constexpr size_t kMaxHostName = 255;
// A record id that means "no record". kTomb has the same value but stands in index slots, which
// hold id + 1, with 0 for a free slot; the two must not be mixed.
constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kTomb = UINT32_MAX;  // in the index: a removed record

// A live record is in one of three states: it has kOwn, it has kPending, or it has neither and is
// in its alias class's members. The steps below move it from one to another and must keep this
// true.
enum Flag : uint8_t {
  kLossy = 1,
  kValid = 2,     // a valid 8.3 name
  kOwn = 4,       // holds its own short name
  kPending = 8,   // needs an alias and is in no class yet
  kDead = 16,
  kSameLong = 32, // the long name is the host name's bytes
};


// Whether a CP932 name upper-cased is `upper` (case changes no character's length).
bool same_upper(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size();) {
    size_t len = sjis::pair_length(name, i);
    // The second byte of a pair can equal an ASCII letter, as in 83h 61h, where it is 'a'. Pairs
    // are therefore compared as they stand, and only single bytes are upper-cased.
    if (len == 1 ? sjis::ascii_upper(static_cast<uint8_t>(name[i])) != static_cast<uint8_t>(upper[i])
                 : name.compare(i, 2, upper, i, 2) != 0) {
      return false;
    }
    i += len;
  }
  return true;
}

// Callers hash the upper-cased long name, so that names differing only in case start their probe
// at the same slot.
size_t hash_of(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// The index slot after i, wrapping at the end: where a probe goes on.
size_t next_slot(size_t i, size_t slots) { return i + 1 == slots ? 0 : i + 1; }

}  // namespace

// Names converted without loss come first, whatever their spelling, then the order is by host
// bytes. before() is the same order for records, and the two must stay alike.
bool listed_before(const DosEntry& a, const DosEntry& b) {
  return a.lossy != b.lossy ? !a.lossy : a.host < b.host;
}

// --- records -----------------------------------------------------------------

std::string_view DirListing::host_of(const Record& r) const { return {names_.data() + r.at, r.host_len}; }

// The long name lies right behind the host name in names_, or is not stored a second time when
// both are the same bytes. The view points into names_, so it does not outlast an append there.
std::string_view DirListing::long_of(const Record& r) const {
  if (r.flags & kSameLong) return host_of(r);
  return {names_.data() + r.at + r.host_len, r.long_len};
}

std::string DirListing::upper_of(uint32_t id) const { return upper_dos_name(long_of(records_[id])); }

bool DirListing::before(uint32_t a, uint32_t b) const {
  const Record& x = records_[a];
  const Record& y = records_[b];
  bool lx = x.flags & kLossy;
  bool ly = y.flags & kLossy;
  return lx != ly ? !lx : host_of(x) < host_of(y);
}

// --- the index by upper-cased long name --------------------------------------

// The first slot of a hash: its place in a table of any size.
size_t DirListing::slot_of(size_t hash) const {
  // Scales the hash from the 64-bit range to the table: 2^63 with 16 slots gives slot 8. The
  // result is below the table size without a division, but the hash has to fill 64 bits to spread.
  return static_cast<size_t>((static_cast<unsigned __int128>(hash) * index_.size()) >> 64);
}

// Calls visit with the id of each record whose upper-cased long name is `upper`, in slot order,
// not listing order. Removed slots are passed over and the first free slot ends the run;
// insert_index() keeps some slots free, without which this would not end. The visitor must not
// change the index.
template <class Visit>
void DirListing::probe(std::string_view upper, Visit&& visit) const {
  if (index_.empty()) return;
  for (size_t i = slot_of(hash_of(upper));; i = next_slot(i, index_.size())) {
    uint32_t slot = index_[i];
    if (slot == 0) return;
    if (slot != kTomb && same_upper(long_of(records_[slot - 1]), upper)) visit(slot - 1);
  }
}

void DirListing::grow_index() {
  std::vector<uint32_t> old;
  old.swap(index_);
  // Sized from live_, at least twice the records, so the insertions below cannot make the table
  // grow again. Removed slots are not carried over, and hashes are worked out anew because the
  // index holds only ids.
  index_.assign(std::max<size_t>(16, (live_ + 1) * 2), 0);
  tombs_ = 0;
  for (uint32_t slot : old) {
    if (slot != 0 && slot != kTomb) insert_index(slot - 1, hash_of(upper_of(slot - 1)));
  }
}

// Adds a record (counted in live_) under the hash of its upper-cased long name.
void DirListing::insert_index(uint32_t id, size_t hash) {
  // Grows when more than four fifths of the slots would be taken, removed ones included, as they
  // lengthen probes too. Of 16 slots, 12 may be taken; the 13th (65 > 64) makes a table of 28.
  if ((live_ + tombs_) * 5 > index_.size() * 4) grow_index();
  size_t i = slot_of(hash);
  while (index_[i] != 0) i = next_slot(i, index_.size());
  index_[i] = id + 1;
}

void DirListing::erase_index(uint32_t id) {
  for (size_t i = slot_of(hash_of(upper_of(id))); index_[i] != 0; i = next_slot(i, index_.size())) {
    if (index_[i] == id + 1) {
      // Marked as removed and not set to 0, since a free slot would end the probe for records
      // placed further along.
      index_[i] = kTomb;
      ++tombs_;
      return;
    }
  }
}

uint32_t DirListing::find_record(std::string_view host) const {
  uint32_t found = kNone;
  // Different host names can give the same DOS name, so the host bytes decide among the records
  // found. add() takes no host name twice, so at most one matches.
  probe(upper_dos_name(dos_name_of_host(host).text), [&](uint32_t id) {
    if (host_of(records_[id]) == host) found = id;
  });
  return found;
}

// The first valid 8.3 name in listing order that upper-cases to `upper`, other than `except`.
uint32_t DirListing::owner_of(std::string_view upper, uint32_t except) const {
  uint32_t first = kNone;
  probe(upper, [&](uint32_t id) {
    if (id != except && (records_[id].flags & kValid) && (first == kNone || before(id, first))) first = id;
  });
  return first;
}

// --- adding and removing -----------------------------------------------------

void DirListing::add(std::string_view host) {
  if (host.empty() || host == "." || host == ".." || host.size() > kMaxHostName || is_temporary_name(host)) return;
  DosName name = dos_name_of_host(host);
  std::string upper = upper_dos_name(name.text);
  bool there = false;
  uint32_t owner = kNone;  // the first valid 8.3 name of this upper-cased name
  // One pass finds both whether the host name is already listed and who holds the short name now.
  // It has to come before the new record is in the index.
  probe(upper, [&](uint32_t id) {
    there = there || host_of(records_[id]) == host;
    if ((records_[id].flags & kValid) && (owner == kNone || before(id, owner))) owner = id;
  });
  if (there) return;
  // The offset is taken before the name is appended, so it points at the name's first byte.
  Record r{static_cast<uint32_t>(names_.size()), static_cast<uint8_t>(host.size()), 0, 0, {0, 0, 0}};
  names_.append(host);
  if (name.text == host) {
    r.flags |= kSameLong;
  } else {
    r.long_len = static_cast<uint8_t>(name.text.size());
    names_.append(name.text);
  }
  if (name.lossy) r.flags |= kLossy;
  if (!name.lossy && is_valid_short_name(name.text)) r.flags |= kValid;
  uint32_t id = static_cast<uint32_t>(records_.size());
  records_.push_back(r);
  // Counted first, because insert_index() expects live_ to include the record it adds.
  ++live_;
  insert_index(id, hash_of(upper));
  // Among valid names that differ only in case, the first in listing order keeps its own name,
  // whatever the order of adding. If "readme.txt" holds it and "README.TXT" arrives, 'R' (52h)
  // sorts before 'r' (72h), so the newcomer takes it and the old holder gets an alias.
  if (!(r.flags & kValid)) return need_alias(id);
  if (owner == kNone) return take_own(id);
  if (!before(id, owner)) return need_alias(id);
  give_up_own(owner);
  take_own(id);
}

void DirListing::remove(std::string_view host) {
  uint32_t id = find_record(host);
  if (id == kNone) return;
  if (records_[id].flags & kOwn) {
    // Giving up the name makes the record pending, and drop_alias() then clears that, so it is
    // left with neither a name nor a place in a class.
    give_up_own(id);
    drop_alias(id);
    // The record is still in the index here, so it has to be excluded by id.
    uint32_t next = owner_of(upper_of(id), id);
    if (next != kNone) {
      // Dropped before the name is taken: drop_alias() does nothing for a record with kOwn, which
      // would stay among its class's members.
      drop_alias(next);
      take_own(next);
    }
  } else {
    drop_alias(id);
  }
  // Has to come before the flags are overwritten. Without kSameLong, long_of() would read an empty
  // long name, and the search for the slot would start from the wrong hash.
  erase_index(id);
  records_[id].flags = kDead;
  --live_;
  // Removed records keep their space until there are more than 1024 of them and they outnumber the
  // live ones. Compacting gives out new ids, so it comes last.
  if (++dead_ > 1024 && dead_ > live_) compact();
}

// Reads every name again into fresh records (the names come out the same).
void DirListing::compact() {
  std::vector<std::string> hosts;
  hosts.reserve(live_);
  for (const Record& r : records_) {
    if (!(r.flags & kDead)) hosts.emplace_back(host_of(r));
  }
  // The whole object is replaced at the end, so ids and the entries handed out by in_order() do
  // not survive this.
  DirListing fresh;
  for (const std::string& h : hosts) fresh.add(h);
  fresh.settle();
  *this = std::move(fresh);
}

void DirListing::reserve(size_t n) {
  records_.reserve(n);
  names_.reserve(n * 12);
  if (index_.size() < n * 8 / 5) {
    // grow_index() sizes the table from live_, so it is lent the expected count for the call: 1000
    // names give 2002 slots.
    size_t live = live_;
    live_ = n;
    grow_index();
    live_ = live;
  }
}

void DirListing::settle() {
  names_.shrink_to_fit();
  records_.shrink_to_fit();
}

// --- short names -------------------------------------------------------------

void DirListing::take_own(uint32_t id) {
  records_[id].flags |= kOwn;
  std::string prefix, ext;
  uint32_t n;
  // An own name that looks like an alias, such as "ABCDEF~1.TXT", claims its number in that class,
  // so that number() takes it into account when it gives out aliases.
  if (!split_alias(upper_of(id), &prefix, &n, &ext)) return;
  AliasClass& c = classes_[alias_class_of(prefix, ext)];
  c.claims.push_back(id);
  c.numbered = false;
}

void DirListing::give_up_own(uint32_t id) {
  records_[id].flags &= static_cast<uint8_t>(~kOwn);
  std::string prefix, ext;
  uint32_t n;
  if (split_alias(upper_of(id), &prefix, &n, &ext)) {
    AliasClass& c = classes_[alias_class_of(prefix, ext)];
    c.claims.erase(std::remove(c.claims.begin(), c.claims.end(), id), c.claims.end());
    c.numbered = false;
  }
  // The record goes back to waiting for an alias; remove() takes it out of that state again.
  need_alias(id);
}

void DirListing::need_alias(uint32_t id) {
  // Only queued here. Classes are filled when a lookup first needs alias numbers, so adding names
  // does no numbering.
  records_[id].flags |= kPending;
  records_[id].set_alias(0);
  pending_.push_back(id);
}

// The record no longer needs an alias (it is going, or takes its own name).
void DirListing::drop_alias(uint32_t id) {
  Record& r = records_[id];
  if (r.flags & kOwn) return;
  if (r.flags & kPending) {
    r.flags &= static_cast<uint8_t>(~kPending);  // pending_ passes it over
    return;
  }
  // With neither kOwn nor kPending the record must be among its class's members; the erase relies
  // on finding it there.
  AliasClass& c = class_of(id);
  c.members.erase(std::find(c.members.begin(), c.members.end(), id));
  // The numbers of the remaining members may change with one gone.
  c.numbered = false;
}

DirListing::AliasClass& DirListing::class_of(uint32_t id) {
  AliasStem stem = alias_stem(long_of(records_[id]));
  return classes_[alias_class_of(stem.base, stem.ext)];
}

void DirListing::classify_pending() {
  for (uint32_t id : pending_) {
    Record& r = records_[id];
    // Passes over records that were removed or took their own name since, and the second mention
    // of one queued twice, whose flag the first mention cleared.
    if (!(r.flags & kPending)) continue;
    r.flags &= static_cast<uint8_t>(~kPending);
    AliasClass& c = class_of(id);
    c.members.push_back(id);
    c.numbered = false;
  }
  pending_.clear();
  pending_.shrink_to_fit();
}

// Numbers one class in listing order, then keeps its members by number.
void DirListing::number(AliasClass& c) {
  // Whatever changes the members or the claims clears this flag, so an unchanged class is numbered
  // once.
  if (c.numbered) return;
  std::sort(c.members.begin(), c.members.end(), [&](uint32_t a, uint32_t b) { return before(a, b); });
  std::vector<AliasStem> stems;
  stems.reserve(c.members.size());
  for (uint32_t id : c.members) stems.push_back(alias_stem(long_of(records_[id])));
  std::vector<AliasClaim> claims;
  for (uint32_t id : c.claims) {
    AliasClaim claim;
    std::string ext;
    split_alias(upper_of(id), &claim.prefix, &claim.n, &ext);
    claims.push_back(std::move(claim));
  }
  // numbers[i] belongs to members[i], so the members must not be reordered between the building of
  // stems and the loop below.
  std::vector<uint32_t> numbers = number_aliases(stems, claims);
  for (size_t i = 0; i < c.members.size(); ++i) records_[c.members[i]].set_alias(numbers[i]);
  // find() does a binary search on this order. The next numbering sorts by listing order again
  // first.
  std::stable_sort(c.members.begin(), c.members.end(),
                   [&](uint32_t a, uint32_t b) { return records_[a].alias_number() < records_[b].alias_number(); });
  c.numbered = true;
}

void DirListing::number_all() {
  // Comes first, as it can add classes and mark finished ones for numbering again.
  classify_pending();
  for (auto& [key, c] : classes_) number(c);
}

std::string DirListing::short_name_of(uint32_t id) {
  const Record& r = records_[id];
  if (r.flags & kOwn) return upper_of(id);
  // A pending record is not yet in its class, so numbering the class without this step would leave
  // it at number 0.
  if (r.flags & kPending) classify_pending();
  number(class_of(id));
  uint32_t n = records_[id].alias_number();
  return n == 0 ? std::string() : alias_of(alias_stem(long_of(records_[id])), n);
}

// --- lookups -----------------------------------------------------------------

void DirListing::fill(uint32_t id, bool with_short, DosEntry* e) {
  const Record& r = records_[id];
  e->host.assign(host_of(r));
  e->long_name.assign(long_of(r));
  e->lossy = r.flags & kLossy;
  e->own_short = r.flags & kOwn;
  // An own short name is filled in even when not asked for, as it needs no numbering. Otherwise an
  // empty short name here means "not worked out", not "none".
  if (with_short || e->own_short) {
    e->short_name = short_name_of(id);
  } else {
    e->short_name.clear();
  }
}

const DosEntry* DirListing::find(std::string_view dos_name) {
  std::string_view name = trim_dos_name(dos_name);
  if (name.empty()) return nullptr;
  std::string host;
  // Tried in turn: the host name that the DOS name converts to, the long name in the same
  // spelling, the long name in another case, and last an alias. Classes are numbered only for the
  // last step.
  uint32_t id = host_name_of_dos(name, &host) ? find_record(host) : kNone;
  std::string upper = upper_dos_name(name);
  if (id == kNone) {
    // An exact spelling wins; otherwise the first in listing order does. "Readme.txt" finds
    // README.TXT before readme.txt when those two are listed.
    uint32_t exact = kNone, any = kNone;
    probe(upper, [&](uint32_t c) {
      if (long_of(records_[c]) == name && (exact == kNone || before(c, exact))) exact = c;
      if (any == kNone || before(c, any)) any = c;
    });
    id = exact != kNone ? exact : any;
  }
  // An alias always holds a '~' and an own short name is the upper-cased
  // long name, which the steps above have looked for.
  std::string prefix, ext;
  uint32_t n;
  if (id == kNone && split_alias(upper, &prefix, &n, &ext)) {
    classify_pending();
    auto it = classes_.find(alias_class_of(prefix, ext));
    if (it != classes_.end()) {
      AliasClass& c = it->second;
      number(c);
      auto at = std::lower_bound(c.members.begin(), c.members.end(), n,
                                 [&](uint32_t m, uint32_t v) { return records_[m].alias_number() < v; });
      // Members can share a number while their aliases differ, so each alias with number n is
      // spelled out and compared whole.
      for (; at != c.members.end() && records_[*at].alias_number() == n && id == kNone; ++at) {
        if (alias_of(alias_stem(long_of(records_[*at])), n) == upper) id = *at;
      }
    }
  }
  if (id == kNone) return nullptr;
  fill(id, false, &found_);
  // Points to the one shared entry, which the next find(), find_host() or select() overwrites.
  return &found_;
}

const DosEntry* DirListing::find_host(std::string_view host) {
  uint32_t id = find_record(host);
  if (id == kNone) return nullptr;
  fill(id, true, &found_);
  return &found_;
}

void DirListing::select(const std::function<bool(const DosEntry&)>& keep, std::vector<DosEntry>* out) {
  number_all();
  std::vector<uint32_t> kept;
  for (uint32_t id = 0; id < records_.size(); ++id) {
    if (records_[id].flags & kDead) continue;
    // keep sees the shared entry, valid only during its call, so ids are collected and the kept
    // records filled again once sorted.
    fill(id, true, &found_);
    if (keep(found_)) kept.push_back(id);
  }
  std::sort(kept.begin(), kept.end(), [&](uint32_t a, uint32_t b) { return before(a, b); });
  out->clear();
  out->reserve(kept.size());
  for (uint32_t id : kept) {
    out->emplace_back();
    fill(id, true, &out->back());
  }
}

const std::vector<const DosEntry*>& DirListing::in_order() {
  select([](const DosEntry&) { return true; }, &all_);
  all_order_.clear();
  // Pointers are taken only after all_ is complete, since its growth would move the entries. They
  // hold until the next call.
  for (const DosEntry& e : all_) all_order_.push_back(&e);
  return all_order_;
}

size_t DirListing::name_bytes() {
  size_t bytes = 0;
  for (uint32_t id = 0; id < records_.size(); ++id) {
    if (records_[id].flags & kDead) continue;
    // Counts host name and short name: a README.TXT that holds its own name adds 10 + 10. Asking
    // for the short name may number its class.
    bytes += records_[id].host_len + short_name_of(id).size();
  }
  return bytes;
}

}  // namespace platform::dos
