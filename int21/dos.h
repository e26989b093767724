// The DOS file services (INT 21h) over host directories and disk images.
//
// Drive letters map to host directories or to the FAT volumes of disk
// images (ZORVA_DRIVES, for example "A=/srv/pc98/main.hdi;B=/srv/pc98;Z=/";
// without it A: is the working directory at start and Z: is /), behind the
// same calls (dos_drive.h): nothing above the platform knows which a drive
// is. Each drive has its own current directory. Paths are CP932 DOS paths:
// an optional drive, '\' or '/' separators, '.' and '..' (never above the
// drive's root), each component matched case-insensitively against the host
// names or their 8.3 aliases (on an image: the names on the disk, short or
// long).
//
// Every call returns 0 or a DOS error code (the AX of a failed call). A host
// failure that DOS reports as a critical error (read-only file system: write
// protected; missing drive directory: not ready; I/O error: read or write
// fault) also calls the critical-error handler, when one is installed.
//
// Host names show as their CP932 form; a name with a character that has
// none (or one DOS names cannot hold) shows that character as '_' and is
// always reachable through its ~N alias. As on DOS, a read-only file cannot
// be opened for writing, created over or deleted, whoever runs the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cp932/dos_codes.h"

namespace platform::dos {

// Critical-error codes (the low byte DOS passes to INT 24h).
enum CriticalCode : int {
  kCriticalWriteProtect = 0,
  kCriticalUnknownUnit = 1,
  kCriticalNotReady = 2,
  kCriticalWriteFault = 10,
  kCriticalReadFault = 11,
  kCriticalGeneralFailure = 12,
};

// INT 24h: called with the critical-error code and the device error word;
// the failing call then returns its error. Null removes the handler.
using CriticalHandler = void (*)(int code, int device_word);
void set_critical_handler(CriticalHandler handler);

// INT 21h AH=59h: the extended error code of the last failed call.
int extended_error();

// --- drives and directories -------------------------------------------------

// Maps the drives from a ZORVA_DRIVES text ("A=/srv/pc98;Z=/": letters of
// either case, absolute host paths, each letter once; null or empty:
// A: = host_cwd, Z: = /) and puts the current drive and directory where
// host_cwd lies: in the host drive with the longest root that holds it (the
// lowest letter on a tie), at its root when the DOS path would not fit the
// current-directory buffers, on the boot drive when no drive holds it.
// host_cwd null: the process's. Returns 0, or -1 when the text is malformed
// (the default mapping is then used, and no image is opened).
//
// A path that names a regular file maps a disk image, whatever its name
// (dos_image_drive.h): its first FAT partition, or partition N of
// "/path/to/image#N" (when no directory has that whole name). The image is
// opened at once; drive_message says why one could not be.
int configure_drives(const char* mapping, const char* host_cwd);
// Why a drive is not ready, naming the file (for standard error at
// start-up): a disk image that cannot be used, a mapped directory that is
// not there or not a directory; "" for every other drive.
const char* drive_message(int drive);

// --- drives that are not ready ---------------------------------------------------
//
// A drive that is not ready says why: at start-up on standard error, and
// to the program that reaches it, which may tell the user in its own words
// the first time (ZORVE on row 23) or name it in its messages (the
// command-line programs).

enum class NotReady : int {
  kReady,
  kNoDirectory,  // a host drive whose directory is missing
  kCannotOpen,   // the image file cannot be opened
  kLocked,       // another process holds the image
  kJournal,      // a journal beside it that cannot be rolled back (or is not its own)
  kNotAnImage,   // the file is no disk image (or no longer holds the disk)
  kNoDisk,       // no disk of that number ("@N") in the file
  kNoPartition,  // no partition of that number ("#N"), or no FAT partition
  kNotFat,       // the partition asked for is not a FAT volume
  kDamaged,      // its boot sector makes no sense
  kBadMapping,   // the "@N" or "#N" of its mapping is malformed
};
// Why a drive is not ready now (kReady when nothing says it is not).
NotReady not_ready_reason(int drive);
// The whole reason, naming the file or directory ("" when there is none).
std::string not_ready_message(int drive);

// Called by the drives when a call fails because the drive is not ready.
void note_not_ready(int drive);
// Forgets the drives noted so far (before an operation whose failure the
// program will explain).
void forget_not_ready();
// The drive (0 = A:) noted first since forget_not_ready whose reason no
// earlier call has taken, or -1: so that the user is told once a drive.
// The reason is then also kept for standard error at the end of the run
// unless start-up already wrote it there (not_ready_lines_at_exit).
int take_not_ready();
// Start-up wrote this drive's reason to standard error.
void said_not_ready(int drive);
// "A: is not ready: <reason>" for each drive whose reason was taken but
// not written at start-up.
std::vector<std::string> not_ready_lines_at_exit();

// What the last failed call ran into when it was a critical error of a
// drive, for a message that names it instead of the C library's text:
// "A: is not ready: <reason>", "A: is write-protected", "A: read fault"
// and "A: write fault" (with the image file, on an image drive), in CP932
// like every text of the programs (host names converted); "" when the last
// failure was no critical error.
std::string critical_failure_text();

int set_current_drive(int drive);   // 0Eh: 0 = A:; an unmapped drive is not selected; returns the drive count
int current_drive();                // 19h: 0 = A:
int boot_drive();                   // 3305h: 1 = A: (the lowest mapped drive when A: is not)
int drive_letter_count();           // AL of 0Eh: the highest mapped letter (26 with Z: mapped)
void version(int* major, int* minor);  // 30h: 7.10

int make_dir(const char* path);     // 39h: access denied when the name exists
int remove_dir(const char* path);   // 3Ah: a drive's current directory cannot go
// 3Bh: the drive in the path is not selected. Refused (path not found) when
// the new directory's DOS path would not fit get_current_dir's buffers.
int change_dir(const char* path);
// 47h: drive 0 = current, 1 = A:; out (64 bytes) receives the directory
// without drive and leading '\', in short names.
int get_current_dir(int drive, char* out);
// 7147h: the same in long names (out: 261 bytes).
int lfn_get_current_dir(int drive, char* out);

// The host path of an existing file or directory named by a DOS path (for
// diagnostics); returns 0 and fills out (host bytes), or the DOS error. The
// files of an image drive have none: kInvalidFunction.
int host_path(const char* dos_path, char* out, size_t size);
// The host directory where another program (the command processor) starts
// from the current drive: its current directory on a host drive; on an
// image drive, which other programs cannot see into, the directory that
// holds the image file. A DOS error when there is none.
int program_dir(char* out, size_t size);
// The DOS path in short names of an existing host path (through the drive
// with the longest root that holds it), or a DOS error when no drive holds it
// or it does not fit.
int dos_path_of_host(const char* host, char* out, size_t size);
// The DOS path of a host path, existing or not (a relative one is taken
// from the working directory): through the drive with the longest root that
// holds it, or, when none does (or its path there would not fit), through a
// drive of its own whose root is the deepest directory of the path that
// exists (a directory's own drive has it as root; a file's, its directory):
// the first letter after the highest mapped drive, or the highest free
// letter when Z: is mapped. So a file named on the command line is reached
// however the drives are mapped. A DOS error when every letter is taken.
int dos_path_of_host_path(const char* host, char* out, size_t size);
// The same for the program's own file, so that the programs find the files
// beside them.
int dos_path_of_own_file(const char* host, char* out, size_t size);
// The host path that a DOS path names, whether or not the file exists, for
// messages that must say which host file was meant; when its directory
// cannot be reached, the root of its drive followed by the rest of the
// path as given. On an image drive the DOS path and the image
// ("A:\ZORVA\ZORVA.CNF in /srv/pc98/main.hdi"). A DOS error for a drive that
// is not mapped.
int host_path_for_message(const char* dos_path, char* out, size_t size);

// Whether two DOS paths name the same existing file, through whatever
// drives, spellings or links (so that a copy never empties its own source).
bool same_file(const char* a, const char* b);

// --- handles ---------------------------------------------------------------
//
// A file is written whole or not at all. This is a rule of these DOS
// services, whatever lies behind a drive:
//
// - A create (3Ch, and 5Bh) gives a handle whose bytes take the file's
//   name only when the handle is closed, in one step. Until then the path
//   names what it named before: the old file, or nothing for a new one. A
//   program killed before the close leaves the old file as it was.
// - A write or truncate through that handle that failed (the disk full, so
//   a short count; an I/O error) makes the close discard the new bytes and
//   return the failure (kDiskFull for a full disk); the old file stays as it
//   was. A failed close has the same effect. abandon() drops the new bytes
//   on purpose (a rewrite given up half way).
// - The created file keeps what DOS programs and users rely on: a
//   read-only file is refused at the create (access denied), as are a
//   directory and a device; an old file's owner and mode are carried over
//   (a file that this program could not give them is refused, access
//   denied); a path through a symbolic link writes the file the link points
//   to; a time set through the handle (5701h) is the committed file's time,
//   whatever is written after it.
// - A replaced file's new bytes reach the disk before they take its name,
//   and the name reaches the disk after it (a power cut leaves the old file
//   or the new one). A new file is not flushed at its close; commit (68h)
//   flushes any handle when the bytes must be on the disk before the next
//   step (a backup before the file it keeps).
// - A handle of open (3Dh) for writing writes into the file itself, as
//   DOS always did.
// - A program that writes many files in a row may let their closes share
//   the flushes (hold_names); then the bytes and names of the files it
//   closed are on the disk at the latest after the next disk reset (0Dh),
//   which says whether any of them failed. Every later call of the program
//   sees each name from its close on, as without it.
//
// On a host drive the bytes go to a hidden temporary file beside the file,
// which DOS never sees (see dos_pending.h); on an image drive to clusters
// that are free on the disk, recorded by the close in one journaled step
// (image_volume.h).

enum OpenMode : int { kRead = 0, kWrite = 1, kReadWrite = 2 };
// The share mode (bits 4-6 of AL) that lets other programs read and write
// the file while it is open.
inline constexpr int kDenyNone = 0x40;
enum SeekFrom : int { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

int create(const char* path, int attributes, int* handle);  // 3Ch: the old file is replaced at the close
int create_new(const char* path, int attributes, int* handle);  // 5Bh: kFileExists when the name is taken
int open(const char* path, int mode, int* handle);  // 3Dh (low bits of AL)
int close(int handle);                               // 3Eh: commits a create
int commit(int handle);                              // 68h: flushes the handle's bytes to the disk
// Closes a create's handle without committing: the file stays as it was
// (for any other handle, a close).
int abandon(int handle);
int read(int handle, void* buffer, int n, int* done);         // 3Fh
int write(int handle, const void* buffer, int n, int* done);  // 40h (n = 0 truncates)
int seek(int handle, long offset, int from, long* position);  // 42h
int remove(const char* path);                        // 41h
int rename(const char* from, const char* to);        // 56h
int get_attributes(const char* path, int* attributes);  // 4300h
int set_attributes(const char* path, int attributes);   // 4301h
int get_file_time(int handle, uint16_t* date, uint16_t* time);  // 5700h
int set_file_time(int handle, uint16_t date, uint16_t time);    // 5701h
// Whether the closes of creates on host drives hold their names back from
// now on, so that many files share their flushes (dos_held_names.h); off
// at start. Turning it off gives the held names.
void hold_names(bool on);
// 0Dh: every file closed so far is on the disk, its name too. 0, or the DOS
// error of the first held close since the last reset that failed (that
// file kept its old bytes, or never appeared).
int disk_reset();

// --- searches ----------------------------------------------------------------

// 4Eh/4Fh: short names, the 8.3 wildcard rule ('?' one byte or a blank of
// the padding, '*' fills its field), "." and ".." in subdirectories; hidden,
// system and directory entries only when `attributes` asks for them. A name
// without wildcards is looked up as every call looks names up (long names
// too). Attributes 08h alone: the volume label (host drives have none). No
// match: kNoMoreFiles.
//
// The disk transfer area of find first/next.
struct FindRecord {
  uint8_t reserved[21];   // the search state
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];          // the 8.3 name, NUL-terminated
};

int find_first(const char* pattern, int attributes, FindRecord* record);  // 4Eh
int find_next(FindRecord* record);                                        // 4Fh

// The record of 714Eh/714Fh with SI = 1 (times as DOS date and time).
struct LfnFindRecord {
  uint32_t attributes;
  uint32_t creation_time, creation_date;
  uint32_t access_time, access_date;
  uint32_t write_time, write_date;
  uint32_t size_high, size_low;
  uint8_t reserved[8];
  char long_name[260];    // offset 44
  char short_name[14];    // offset 304; empty when the long name is a valid 8.3 name
};

// 714Eh: wildcards match long or short names ('*' any run, '?' one
// character); `allowed` (CL) and `required` (CH) attribute masks.
int lfn_find_first(const char* pattern, int allowed, int required, LfnFindRecord* record,
                   int* search);                            // 714Eh
int lfn_find_next(int search, LfnFindRecord* record);       // 714Fh
int lfn_find_close(int search);                             // 71A1h

// 71A0h: the volume's file-system name ("HOSTFS" for host drives, "FAT" or
// "FAT32" for images) and flags (0x4000 long names, 0x0002 case kept) of a
// root such as "A:\".
int lfn_volume_info(const char* root, char* fs_name, int fs_name_size, int* flags,
                    int* max_name, int* max_path);

// 36h: drive 0 = current, 1 = A:; at most 65535 clusters of up to 64
// sectors of 512 bytes, as DOS reports large drives. On failure
// sectors_per_cluster is 0xFFFF (AX).
struct FreeSpace {
  int sectors_per_cluster;
  int bytes_per_sector;
  uint32_t available_clusters;
  uint32_t total_clusters;
};
int free_space(int drive, FreeSpace* space);
// 7303h: the 44-byte extended free-space record for a root ("A:\").
int ext_free_space(const char* root, uint8_t* record, int size);

// --- memory ------------------------------------------------------------------

// The conventional memory of a 640 KB machine: the memory-control-block
// chain (the program's block of 167,824 bytes, the free block above it the
// last one), the program segment prefix and the environment block made from
// the process environment.

// 52h: ES:BX of the list of lists; the word at ES:BX-2 is the segment of
// the first memory-control block.
void list_of_lists(uint16_t* segment, uint16_t* offset);
// 62h: the program segment prefix (the environment segment at offset 2Ch).
uint16_t psp_segment();
// Copies n bytes from segment:offset (bytes above the 640 KB read as 0).
void far_copy(uint16_t segment, uint16_t offset, void* destination, size_t n);

}  // namespace platform::dos
