// The candidates of a directory search on host drives.
#include "int21/dos_search_entries.h"

#include "cp932/dos_names.h"
#include "int21/dos_drives.h"
#include "int21/dos_host_drive.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_resolve.h"
#include "int21/dos_wildcard.h"

namespace platform::dos {

namespace {

Candidate dot_entry(const char* name, const std::string& host) { return Candidate{host, name, name, true}; }

Candidate candidate_of(const std::string& host_dir, const DosEntry& e) {
  return Candidate{join_host(host_dir, e.host), e.long_name, e.short_name, e.own_short};
}

void add_dot_entries(const Resolved& r, const std::string& which, std::vector<Candidate>* out) {
  if (r.dir.empty()) return;
  const Drive& drive = drive_at(r.drive);
  if (which.empty() || which == ".") out->push_back(dot_entry(".", r.host_dir));
  // dir is not empty here, so size() - 1 cannot wrap; for {"A", "B"} the parent is the host
  // directory of {"A"}.
  if (which.empty() || which == "..") out->push_back(dot_entry("..", host_dir_of(drive, r.dir, r.dir.size() - 1)));
}

}  // namespace

int search_set(const char* pattern_path, NameRule rule, SearchSet* set) {
  Resolved r;
  if (int rc = resolve_path(pattern_path, LastPart::Pattern, Access::Read, &r)) return rc;
  set->drive = r.drive;
  set->pattern = r.last;
  set->wildcards = has_wildcards(r.last);
  set->candidates.clear();
  set->infos.clear();
  // An empty pattern, as from a path ending in a separator, succeeds with no candidates.
  if (r.last.empty()) return 0;
  if (r.last == "." || r.last == "..") {
    add_dot_entries(r, r.last, &set->candidates);
    return 0;
  }
  if (!set->wildcards) {
    DosEntry e;
    int rc = find_in_directory(r.host_dir, r.last, &e);
    // A positive result is an error of the directory; a negative one means no such entry, and the
    // set stays empty with success.
    if (rc > 0) return fail(kPathNotFound);
    if (rc == 0) set->candidates.push_back(candidate_of(r.host_dir, e));
    return 0;
  }
  FcbName fcb = fcb_form(r.last);
  auto keep = [&](const DosEntry& e) {
    if (rule == NameRule::Short) return fcb_match(fcb, e.short_name);
    return long_name_match(r.last, e.long_name) || long_name_match(r.last, e.short_name);
  };
  std::vector<DosEntry> entries;
  if (select_entries(r.host_dir, keep, &entries) != 0) return fail(kPathNotFound);
  // The dot entries go in only once the directory has been read, and without a test against the
  // pattern; the 8.3 search matches short names again in advance().
  add_dot_entries(r, "", &set->candidates);
  for (const DosEntry& e : entries) set->candidates.push_back(candidate_of(r.host_dir, e));
  return 0;
}

int HostDrive::search(const char* pattern, NameRule rule, bool label, SearchSet* set) {
  // The pattern's directory is resolved even for a label search, so a bad path still gives its
  // error and not an empty set.
  if (int rc = search_set(pattern, rule, set)) return rc;
  if (label) set->candidates.clear();  // a host directory has no volume label
  return 0;
}

bool candidate_info(const SearchSet& set, size_t i, HostInfo* info) {
  if (i < set.infos.size()) {
    *info = set.infos[i];
    return true;
  }
  const Candidate& c = set.candidates[i];
  size_t slash = c.host.rfind('/');
  bool dot = c.long_name == "." || c.long_name == "..";
  // A dot entry's host path ends in the real directory's name, so host_info gets an empty name
  // instead. Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string name = dot ? std::string() : c.host.substr(slash + 1);
  return host_info(c.host, name, info) == 0;
}

}  // namespace platform::dos
