// Host directories with DOS long and short names.
#include "platform/dos_listing.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/dos_names.h"
#include "platform/dos_short_name.h"

namespace platform::dos {

namespace {

int read_host_names(const std::string& host_dir, std::vector<DosEntry>* entries) {
  DIR* dir = ::opendir(host_dir.c_str());
  if (!dir) return errno;
  while (dirent* d = ::readdir(dir)) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    DosEntry e;
    e.host = d->d_name;
    DosName name = dos_name_of_host(e.host);
    e.long_name = std::move(name.text);
    e.lossy = name.lossy;
    e.own_short = false;
    entries->push_back(std::move(e));
  }
  ::closedir(dir);
  return 0;
}

void assign_short_names(std::vector<DosEntry>* entries) {
  std::set<std::string> taken;
  for (DosEntry& e : *entries) {
    if (e.lossy || !is_valid_short_name(e.long_name)) continue;
    std::string own = upper_dos_name(e.long_name);
    if (taken.insert(own).second) {
      e.short_name = std::move(own);
      e.own_short = true;
    }
  }
  for (DosEntry& e : *entries) {
    if (e.own_short) continue;
    e.short_name = make_alias(e.long_name, taken);
    taken.insert(e.short_name);
  }
}

template <typename Match>
int first_match(const std::vector<DosEntry>& entries, Match match) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (match(entries[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int list_directory(const std::string& host_dir, std::vector<DosEntry>* entries) {
  entries->clear();
  if (int err = read_host_names(host_dir, entries)) return err;
  std::sort(entries->begin(), entries->end(), [](const DosEntry& a, const DosEntry& b) {
    return a.lossy != b.lossy ? !a.lossy : a.host < b.host;
  });
  assign_short_names(entries);
  return 0;
}

int find_entry(const std::vector<DosEntry>& entries, std::string_view dos_name) {
  std::string_view name = trim_dos_name(dos_name);
  if (name.empty()) return -1;
  std::string host;
  bool has_host = host_name_of_dos(name, &host);
  std::string upper = upper_dos_name(name);
  int i = has_host ? first_match(entries, [&](const DosEntry& e) { return e.host == host; }) : -1;
  if (i < 0) i = first_match(entries, [&](const DosEntry& e) { return e.long_name == name; });
  if (i < 0) i = first_match(entries, [&](const DosEntry& e) { return upper_dos_name(e.long_name) == upper; });
  if (i < 0) i = first_match(entries, [&](const DosEntry& e) { return e.short_name == upper; });
  return i;
}

}  // namespace platform::dos
