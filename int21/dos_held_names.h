// Closes that share their flushes: while a program holds names back
// (hold_names, for a program that writes many files in a row, as the
// converter does), the close of a create on a host drive keeps the
// temporary file open and its name back. The held files take their names
// together: one flush of their bytes for the batch (syncfs of each file
// system, or the files' own flushes when there are few), then the links and
// renames in the order of the closes, then one flush of each directory. So a power cut never
// finds a name over bytes that are not on the disk, and a few hundred files
// cost two or three flushes instead of two each. (Starting each file's
// writeback at its close, sync_file_range, was tried: on ext4 it made
// ZORVX half as fast again as without, since syncfs writes the batch out in
// one go anyway.)
//
// The DOS rule stays: a created file takes its name at its close as far as
// every later call of the program can see. Every call that looks at names
// or files on a drive gives the held names first (give_held_names); a
// create of a name that is held gives them first too; a create of another
// name may add to the batch. A batch is given its names when it is full,
// at 0Dh (disk reset), before another program runs and at the program's end.
//
// What a held close could not do (a flush or link that failed) is kept and
// returned by the next disk reset: those files never took their names.
#pragma once

#include <string>

#include "int21/dos.h"
#include "int21/dos_pending.h"

namespace platform::dos {

// Whether this close may be held: holding is on, the create was 3Ch (5Bh
// must know at its close whether the name was free) and the name is an 8.3
// name without '~' (so that no alias of another name shifts while it is
// held).
bool may_hold(const PendingFile& p);

// Holds the close of a create whose bytes are complete (finish_bytes done).
// Gives the batch its names first when it is full.
void hold_close(PendingFile&& p, int fd, int drive);

// Whether a name is held in a host directory (compared without regard to
// ASCII case, as DOS names are looked up).
bool is_held(const std::string& host_dir, const std::string& host_name);

// Gives every held file its name (see above). Nothing to do is cheap.
void give_held_names();

// Gives the held names and returns what failed since the last call: 0, or
// the DOS error of the first file that did not take its name.
int give_held_names_and_report();

}  // namespace platform::dos
