// The listings of the host directories that DOS calls go through, kept
// between calls so that a call in a large directory does not read, sort and
// alias the whole directory again.
//
// A kept listing is used only while it is sure to be exact. Every use stats
// the directory first: the listing stands only while the directory is the
// same one (device and inode) with the same size, modification and change
// times (nanoseconds), so a change by another program that moves the stamp
// is seen by the next call, which reads the directory again.
//
// A stamp only moves once per tick of the file system's clock (20 ms is
// allowed for stamps with sub-millisecond digits, 3 s for coarser ones), so
// a change made in the very tick of the stamp could leave it as it is. A
// listing read while its stamp was still in the current tick, or changed
// by the layer itself, therefore stands only while that tick lasts; the
// first call after it reads the directory again, and that listing stands
// for good. The layer's own creates, deletes and renames change the kept
// listing with them (begin_change before, end_change after) and move its
// stamp, so a program that changes a directory every few milliseconds
// never reads it again. What can go unseen: a change that another program
// makes to the directory in the same tick as one of our readings or
// changes, until the tick is over (at most 20 ms after the stamp, on the
// next call) or the stamp moves again. Running another program (the shell
// escape) forgets every listing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "int21/dos_listing.h"

namespace platform::dos {

// Copies the entries of a host directory in listing order (those that
// `keep` keeps, which sees each with its short name); 0 or the host errno.
int list_directory(const std::string& host_dir, std::vector<DosEntry>* entries);
int select_entries(const std::string& host_dir, const std::function<bool(const DosEntry&)>& keep,
                   std::vector<DosEntry>* entries);

// The entry that a DOS name names in a host directory (see DirListing::find):
// 0 and the entry, -1 when there is none, or the host errno.
int find_in_directory(const std::string& host_dir, std::string_view dos_name, DosEntry* found);
// The same for its host name alone, which most names give without working
// out the directory's short names.
int find_host_name(const std::string& host_dir, std::string_view dos_name, std::string* host);

// The entry of a host name in a host directory: 0, -1 or the host errno.
int find_host_entry(const std::string& host_dir, const std::string& host, DosEntry* found);

// One of the layer's own changes to a host directory.
struct DirChange {
  std::string dir;
  unsigned long long device = 0;  // the directory that the path led to
  unsigned long long inode = 0;
  bool exact = false;  // its kept listing was exact just before the change
};
DirChange begin_change(const std::string& host_dir);
// After the change: the host names it added and removed ("" for none); a
// failed change passes none.
void end_change(const DirChange& change, const std::string& added, const std::string& removed);

// Forgets the listing of a directory that is about to go away.
void forget_listing(const std::string& host_dir);
// Forgets every listing (another program may have changed anything).
void forget_listings();

}  // namespace platform::dos
