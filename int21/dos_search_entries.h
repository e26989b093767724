// What a directory search goes through, shared by the 8.3 search (4Eh) and
// the long-name search (714Eh): the entries of the pattern's directory, with
// "." and ".." first in a subdirectory (a root has neither). A pattern
// without wildcards names one entry, found as every other call finds names.
// Each drive backend makes the set for its drives (dos_drive.h); here is
// the host directories' one.
#pragma once

#include <string>
#include <vector>

#include "int21/dos.h"
#include "int21/dos_stat.h"

namespace platform::dos {

struct Candidate {
  std::string host;        // host path ("" on an image)
  std::string long_name;   // CP932
  std::string short_name;  // 8.3, upper case
  bool own_short;          // the long name is its own short name ("." and ".." too)
};

struct SearchSet {
  int drive = 0;
  std::string pattern;     // the last part of the path, as given
  bool wildcards = false;  // the pattern has '*' or '?'
  std::vector<Candidate> candidates;
  // The metadata of each candidate as its directory held it, for drives
  // whose entries come with it (images); empty on host drives, whose
  // files are asked when they are reached.
  std::vector<HostInfo> infos;
};

// How a pattern with wildcards picks names: the 8.3 rule against short
// names, or the long-name rule against long or short names.
enum class NameRule { Short, LongOrShort };

// The set of a pattern on a host drive: 0 (the set may be empty) or the DOS
// error of the pattern's directory. A pattern with wildcards takes only the
// entries that it matches.
int search_set(const char* pattern_path, NameRule rule, SearchSet* set);

// The DOS metadata of candidate i (as it came, or as the host has it now);
// false when it has gone.
bool candidate_info(const SearchSet& set, size_t i, HostInfo* info);

// The 8.3 search's rule for attributes: hidden, system and directory
// entries only when the search asks for them.
inline bool attributes_allowed(int entry, int allowed) {
  return (entry & (kHidden | kSystem | kDirectory) & ~allowed) == 0;
}

}  // namespace platform::dos
