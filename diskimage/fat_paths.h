// Paths inside a volume: CP932 names separated by '\' or '/' (a byte after
// a lead byte is never a separator), taken from the root. "." stays where it
// is and ".." goes up, never above the root (that is path not found). Each
// name has its trailing dots and blanks dropped, as DOS drops them. Every
// directory on the way must exist; the last part may be missing, for the
// calls that create.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diskimage/fat_directory.h"

namespace platform::image {

struct PathPlace {
  uint32_t dir = 0;            // the directory that holds the last part (0: the root)
  std::vector<uint32_t> dirs;  // the directories entered from the root down to `dir`
  std::string last;            // the last part; "" when the path names the root
  bool exists = false;         // the root always does
  DirEntry entry;              // what the last part names, when it exists
  uint32_t first_free = 0;     // when it does not: no slot of `dir` before this one is free
  bool is_root() const { return last.empty(); }
};

// 0, kPathNotFound (a name too long or empty, a directory on the way
// missing or a file, ".." above the root) or a read fault.
int resolve_path(Fat fat, std::string_view path, PathPlace* out);

// The first cluster of a directory entry that may be entered (read fault
// when it points nowhere).
int dir_cluster_of(Fat fat, const DirEntry& entry, uint32_t* cluster);

}  // namespace platform::image
