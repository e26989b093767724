// The DOS path resolver: a CP932 DOS path (optional drive, '\' or '/'
// separators, "." and "..") to the host file it names.
//
// A relative path starts at the drive's current directory; ".." never goes
// above the drive's root. Every directory on the way must exist and be a
// directory (else path not found); the last part is looked up (see
// DirListing::find) but may be missing, for the calls that create. A byte
// after a lead byte is never a separator.
#pragma once

#include <string>
#include <vector>

#include "int21/dos_errors.h"
#include "int21/dos_stat.h"

namespace platform::dos {

// The longest DOS path a call takes (without its NUL).
inline constexpr size_t kMaxDosPath = 259;
// The longest name of one component.
inline constexpr size_t kMaxDosName = 255;

// How the last part is taken: as a name ("." and ".." apply) or as a search
// pattern (taken as it stands).
enum class LastPart { Name, Pattern };

// A DOS path taken apart: its drive (the current one when it names none),
// whether it starts at the root, whether it ends in a separator, and its
// parts between separators (empty ones dropped).
struct ParsedPath {
  int drive = 0;
  bool absolute = false;
  bool trailing_separator = false;
  std::vector<std::string> parts;
};

// 0, or kPathNotFound (empty, longer than kMaxDosPath, a part longer than
// kMaxDosName) or kInvalidDrive (a drive that is no letter), recorded as the
// extended error. Every drive backend takes paths apart so.
int parse_dos_path(const char* path, ParsedPath* out);

struct Resolved {
  int drive = 0;
  std::vector<std::string> dir;  // host names from the root to the directory holding the last part
  std::string host_dir;          // that directory on the host
  std::string last;              // the last part as given (CP932); "" for a root
  bool exists = false;           // the last part names an existing entry (a root always does)
  std::string host_name;         // its host name, or the host form of a new name ("" when it has none)
  std::string host;              // the whole host path (host_dir for a root)
  bool have_info = false;        // `info` holds what the lookup saw of an existing last part
  HostInfo info{};
  bool is_root() const { return last.empty() && exists; }
};

// 0, or the DOS error (recorded as the extended error): kInvalidDrive,
// kPathNotFound (too long, a directory missing or a file on the way, ".."
// above the root), or the not-ready critical error of a drive whose
// directory is missing.
int resolve_path(const char* path, LastPart mode, Access access, Resolved* out);

// The host name of what `name` names in a host directory: 0, kFileNotFound,
// or another DOS error when the directory cannot be read. When the name
// was found as it is spelled and is no symbolic link, `info` gets its
// metadata and *have_info is set.
int lookup_name(const std::string& host_dir, const std::string& name, std::string* host_name, HostInfo* info,
                bool* have_info);

// The metadata of the existing entry that a path resolved to: what the
// lookup saw, or a stat; 0 or the host errno.
int resolved_info(const Resolved& r, HostInfo* info);

}  // namespace platform::dos
