// A host directory as DOS sees it: every entry with its DOS long name and
// its 8.3 short name, in the one order that every search shows.
//
// Order: names with a CP932 form first, then lossy ones, each group by the
// bytes of the host name. Short names are handed out in that order: valid
// 8.3 names first take their own (upper-cased), then the others get their
// BASIS~N.EXT aliases, so ties always break the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

struct DosEntry {
  std::string host;        // the host name
  std::string long_name;   // the DOS long name (CP932)
  std::string short_name;  // the 8.3 name, upper case
  bool lossy;
  bool own_short;          // the long name is a valid 8.3 name and names itself
};

// Lists a host directory ("." and ".." left out); 0 or the host errno.
int list_directory(const std::string& host_dir, std::vector<DosEntry>* entries);

// The entry that a DOS name (CP932) names: the host name spelled exactly,
// then the long name exactly, then the long name in either letter case, then
// the short name; the first in listing order at each step. -1 when none.
int find_entry(const std::vector<DosEntry>& entries, std::string_view dos_name);

}  // namespace platform::dos
