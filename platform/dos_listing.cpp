// Host directories with DOS long and short names.
#include "platform/dos_listing.h"

#include <algorithm>
#include <set>

#include "platform/dos_names.h"
#include "platform/dos_pending.h"
#include "platform/dos_short_name.h"

namespace platform::dos {

namespace {

using Ties = std::vector<const DosEntry*>;

// Drops a key left without entries, since first_of dereferences the minimum of a list and so needs
// it non-empty.
void untie(std::unordered_map<std::string, Ties>& index, const std::string& key, const DosEntry* e) {
  auto it = index.find(key);
  if (it == index.end()) return;
  Ties& ties = it->second;
  ties.erase(std::remove(ties.begin(), ties.end(), e), ties.end());
  if (ties.empty()) index.erase(it);
}

}  // namespace

// Decides who wins a shared name: names converted without loss first, then host byte order. Host
// names are unique, so no two listed entries tie.
bool listed_before(const DosEntry& a, const DosEntry& b) {
  return a.lossy != b.lossy ? !a.lossy : a.host < b.host;
}

void DirListing::add(const std::string& host) {
  if (host.empty() || host == "." || host == ".." || by_host_.count(host) || is_temporary_name(host)) return;
  DosName name = dos_name_of_host(host);
  DosEntry& e = by_host_[host];
  e = DosEntry{host, std::move(name.text), std::string(), name.lossy, false};
  // The indexes point at the entry inside by_host_. Its short name waits for in_order, as it
  // depends on the other names.
  by_long_[e.long_name].push_back(&e);
  by_upper_[upper_dos_name(e.long_name)].push_back(&e);
  ordered_ = false;
}

void DirListing::remove(const std::string& host) {
  auto it = by_host_.find(host);
  if (it == by_host_.end()) return;
  const DosEntry* e = &it->second;
  // Untied before the erase, which destroys e and the name the keys come from. order_ and
  // by_short_ keep stale pointers until in_order rebuilds them, hence the cleared flag.
  untie(by_long_, e->long_name, e);
  untie(by_upper_, upper_dos_name(e->long_name), e);
  by_host_.erase(it);
  ordered_ = false;
}

const DosEntry* DirListing::first_of(const std::unordered_map<std::string, Ties>& index, const std::string& key) {
  auto it = index.find(key);
  if (it == index.end()) return nullptr;
  const Ties& ties = it->second;
  return *std::min_element(ties.begin(), ties.end(),
                           [](const DosEntry* a, const DosEntry* b) { return listed_before(*a, *b); });
}

// Goes from the most exact match to the least. With Read.me and read.me listed, read.me finds its
// own entry, while READ.ME falls through to the upper-case index and gets Read.me, since R sorts
// before r.
const DosEntry* DirListing::find(std::string_view dos_name) {
  std::string_view name = trim_dos_name(dos_name);
  if (name.empty()) return nullptr;
  std::string host;
  if (host_name_of_dos(name, &host)) {
    auto it = by_host_.find(host);
    if (it != by_host_.end()) return &it->second;
  }
  if (const DosEntry* e = first_of(by_long_, std::string(name))) return e;
  std::string upper = upper_dos_name(name);
  if (const DosEntry* e = first_of(by_upper_, upper)) return e;
  // An alias always holds a '~' and an own short name is the upper-cased
  // long name, which the step above has looked for: a name without a '~'
  // byte cannot be a short name that the steps above missed, and needs no
  // aliases worked out.
  if (upper.find('~') == std::string::npos) return nullptr;
  in_order();
  auto it = by_short_.find(upper);
  return it == by_short_.end() ? nullptr : it->second;
}

// Brings the short names up to date first, so the entry's short_name can be relied on; find may
// return an entry before that is done.
const DosEntry* DirListing::find_host(const std::string& host) {
  in_order();
  auto it = by_host_.find(host);
  return it == by_host_.end() ? nullptr : &it->second;
}

const std::vector<const DosEntry*>& DirListing::in_order() {
  if (ordered_) return order_;
  order_.clear();
  order_.reserve(by_host_.size());
  for (const auto& [host, e] : by_host_) order_.push_back(&e);
  std::sort(order_.begin(), order_.end(), [](const DosEntry* a, const DosEntry* b) { return listed_before(*a, *b); });
  assign_short_names();
  ordered_ = true;
  return order_;
}

void DirListing::assign_short_names() {
  std::set<std::string> taken;
  for (const DosEntry* c : order_) {
    DosEntry& e = by_host_.at(c->host);
    e.own_short = false;
    if (e.lossy || !is_valid_short_name(e.long_name)) continue;
    std::string own = upper_dos_name(e.long_name);
    if (taken.insert(own).second) {
      e.short_name = std::move(own);
      e.own_short = true;
    }
  }
  by_short_.clear();
  for (const DosEntry* c : order_) {
    DosEntry& e = by_host_.at(c->host);
    if (!e.own_short) {
      e.short_name = make_alias(e.long_name, taken);
      taken.insert(e.short_name);
    }
    // An entry with an empty alias stays in order_ but is not found by short name.
    if (!e.short_name.empty()) by_short_.emplace(e.short_name, &e);
  }
}

}  // namespace platform::dos
