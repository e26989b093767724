// A host directory as DOS sees it: every entry with its DOS long name and
// its 8.3 short name, in the one order that every search shows, indexed so
// that a name is found without going through the whole directory.
//
// Order: names with a CP932 form first, then lossy ones, each group by the
// bytes of the host name. Short names are handed out in that order: valid
// 8.3 names first take their own (upper-cased), then the others get their
// BASIS~N.EXT aliases, so ties always break the same way. The short names
// are a function of the whole directory (a new name can move the aliases of
// others), so they are worked out again only when a short name is asked for
// after a change.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::dos {

struct DosEntry {
  std::string host;        // the host name
  std::string long_name;   // the DOS long name (CP932)
  std::string short_name;  // the 8.3 name, upper case
  bool lossy;
  bool own_short;          // the long name is a valid 8.3 name and names itself
};

// Whether a comes before b in a listing.
bool listed_before(const DosEntry& a, const DosEntry& b);

class DirListing {
 public:
  DirListing() = default;
  DirListing(const DirListing&) = delete;  // the indexes point into by_host_
  DirListing& operator=(const DirListing&) = delete;
  DirListing(DirListing&&) = default;
  DirListing& operator=(DirListing&&) = default;

  // Adds a host name ("." and "..", and the temporary files of
  // dos_pending.h, are never entries); nothing when it is there.
  void add(const std::string& host);
  void remove(const std::string& host);

  // The entry that a DOS name (CP932) names: the host name spelled exactly,
  // then the long name exactly, then the long name in either letter case,
  // then the short name; the first in listing order at each step. Null when
  // none. Its short name may be out of date (find_host gives it); the
  // pointer is good until the listing changes.
  const DosEntry* find(std::string_view dos_name);
  // The entry of a host name, with its short name; null when none.
  const DosEntry* find_host(const std::string& host);
  // Every entry in listing order, with short names.
  const std::vector<const DosEntry*>& in_order();

 private:
  using Ties = std::vector<const DosEntry*>;
  static const DosEntry* first_of(const std::unordered_map<std::string, Ties>& index, const std::string& key);
  void assign_short_names();

  std::unordered_map<std::string, DosEntry> by_host_;  // element addresses stay put
  std::unordered_map<std::string, Ties> by_long_;
  std::unordered_map<std::string, Ties> by_upper_;     // upper-cased long names
  std::unordered_map<std::string, const DosEntry*> by_short_;
  std::vector<const DosEntry*> order_;
  bool ordered_ = true;  // order_, the short names and by_short_ are up to date
};

}  // namespace platform::dos
