// Whole-or-nothing files on a host drive: the bytes that a DOS create (3Ch,
// 5Bh) writes go to a temporary file in the directory of the file they are
// for (for a symbolic link, the directory of the file it points to), and
// take its name only when the handle is closed, in one step (dos.h states
// the rule as DOS programs see it).
//
// The temporary file has no name where the host allows it (O_TMPFILE:
// ext4, xfs, btrfs, tmpfs): a new file gets its name by a link at the
// close, a replacement by a link to a temporary name and a rename over the
// old file. Elsewhere (vfat, NFS, no /proc) it is a named file from the
// start, renamed at the close.
//
// Temporary names are ".zorva-new-" and eight lower-case letters or digits,
// made with O_EXCL. They never show to DOS: the listings leave them out and
// a DOS name never resolves to one, so no DOS pattern (ZORVL's ZORVA???.BAT
// and .$A$ .$B$ .$C$ included) can match one; a leading dot also keeps them
// out of the shell's '*'.
//
// A replacement (the file existed) gets the old file's owner and mode
// before anything is written. Every file, new or replaced, is flushed to
// the disk before it takes the name, and its directory after: a power cut
// leaves the old file (or none) or the new one, never a name over bytes
// that did not reach the disk, and a backup's name is on the disk before
// the file it keeps is replaced. (dos_held_names.h lets many closes share
// those two flushes.) A program killed before the close leaves the old file as it was; of its
// bytes nothing is left where the temporary file had no name, and
// elsewhere (or when the kill falls between the link and the rename of a
// replacement) a hidden temporary file that holds only bytes that never
// took the name, which the next listing of its directory removes once no
// live process holds it (and which the user may delete at any time).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace platform::dos {

// Whether a host name is one of the temporary files above.
bool is_temporary_name(std::string_view host_name);

// The creator of a temporary file holds an advisory lock (flock) on it from
// its creation until its close, whether it has a name or not. A named one
// that nobody holds was left by a program that was killed: the next listing
// of its directory removes it (so that kills leave no files behind on any
// file system); one that is held is left alone.
void remove_abandoned_temporary(const std::string& dir, const std::string& name);

// Whether temporary files may be unnamed where the host has them (the
// default). Tests turn it off to check the named files that hosts without
// unnamed files get.
void allow_unnamed_temporaries(bool allowed);

// The temporary file of one create and what its close owes.
struct PendingFile {
  std::string dir;     // the host directory of both files
  std::string target;  // the host name the bytes are for
  std::string temp;    // the temporary file's host name ("" while it has none)
  bool unnamed = false;    // an O_TMPFILE: named only at the close
  bool replaces = false;   // an old file is there: flush, and keep its owner and mode
  bool exclusive = false;  // 5Bh: never take the place of a file that appeared since
  bool flushed = false;    // nothing written since the last flush
  int failure = 0;         // the DOS error of a write that failed; the close then discards
  bool time_set = false;   // 5701h: the time the committed file gets
  timespec time{};
};

// Makes the temporary file for the host file `name` in `dir` (an existing
// one followed through its symbolic links) and opens it for reading and
// writing. 0 and the descriptor, or the DOS error (access denied when the
// old file's owner or mode cannot be carried over).
int open_pending(const std::string& dir, const std::string& name, bool exists, bool exclusive, int drive,
                 PendingFile* p, int* fd);

// Closes the descriptor and gives the bytes the file's name, unless a write
// failed: 0, or the DOS error (the failed write's, or that of the step that
// failed now). The bytes are flushed before the name is given, and the
// directory after. The temporary file is gone afterwards, whatever happened.
int commit_pending(PendingFile& p, int fd, int drive);

// The steps of commit_pending, for closes that share their flushes. Each
// returns 0, or the DOS error after it has discarded the file (closed the
// descriptor and removed the temporary file).
// The failure of an earlier write, and the time set through the handle.
int finish_bytes(PendingFile& p, int fd, int drive);
// The bytes to the disk (nothing when they are there since the last write).
int flush_bytes(PendingFile& p, int fd, int drive);
// The file's name (a link or a rename), and the descriptor closed; no flush.
int name_pending(PendingFile& p, int fd, int drive);
// The directory's entries to the disk; a host that cannot flush a
// directory has nothing more to offer, and the names stand anyway.
void flush_directory(const std::string& dir);

// Closes the descriptor and removes the temporary file: the file stays as
// it was.
void discard_pending(PendingFile& p, int fd);

}  // namespace platform::dos
