// The DOS file services (INT 21h) over host directories.
//
// Drive letters map to host directories (ZORVA_DRIVES, for example
// "A=/srv/pc98;Z=/"; without it A: is the working directory at start and Z:
// is /). Each drive has its own current directory. Paths are CP932 DOS paths:
// an optional drive, '\' or '/' separators, '.' and '..' (never above the
// drive's root), each component matched case-insensitively against the host
// names or their 8.3 aliases.
//
// Every call returns 0 or a DOS error code (the AX of a failed call). A host
// failure that DOS reports as a critical error (read-only file system: write
// protected; missing drive directory: not ready; I/O error: read or write
// fault) also calls the critical-error handler, when one is installed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::dos {

enum Error : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kRemoveCurrentDir = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kFileExists = 80,
  kCannotMake = 82,
};

// Attribute bits.
enum Attribute : int {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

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

// Maps the drives from a ZORVA_DRIVES text (null: the default mapping) and
// sets the current drive and directory from host_cwd. Returns 0, or -1 when
// the text is malformed (the default mapping is then used).
int configure_drives(const char* spec, const char* host_cwd);

int set_current_drive(int drive);   // 0Eh: 0 = A:; returns the number of drive letters
int current_drive();                // 19h: 0 = A:
int boot_drive();                   // 3305h: 1 = A:
int drive_letter_count();           // the LASTDRIVE figure (AL of 0Eh)
void version(int* major, int* minor);  // 30h: 7.10

int make_dir(const char* path);     // 39h
int remove_dir(const char* path);   // 3Ah
int change_dir(const char* path);   // 3Bh (the drive in the path is not selected)
// 47h: drive 0 = current, 1 = A:; out (64 bytes) receives the directory
// without drive and leading '\', in short names.
int get_current_dir(int drive, char* out);
// 7147h: the same in long names (out: 261 bytes).
int lfn_get_current_dir(int drive, char* out);

// The host directory of a DOS path (for the command processor, diagnostics);
// returns 0 and fills out (host bytes), or the DOS error.
int host_path(const char* dos_path, char* out, size_t size);
// The DOS path of a host path (the longest drive root that holds it), or a
// DOS error when no drive holds it.
int dos_path_of_host(const char* host, char* out, size_t size);

// --- handles ---------------------------------------------------------------

enum OpenMode : int { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum SeekFrom : int { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

int create(const char* path, int attributes, int* handle);  // 3Ch: truncates
int create_new(const char* path, int attributes, int* handle);  // 5Bh
int open(const char* path, int mode, int* handle);  // 3Dh (low bits of AL)
int close(int handle);                               // 3Eh
int read(int handle, void* buffer, int n, int* done);         // 3Fh
int write(int handle, const void* buffer, int n, int* done);  // 40h (n = 0 truncates)
int seek(int handle, long offset, int from, long* position);  // 42h
int remove(const char* path);                        // 41h
int rename(const char* from, const char* to);        // 56h
int get_attributes(const char* path, int* attributes);  // 4300h
int set_attributes(const char* path, int attributes);   // 4301h
int get_file_time(int handle, uint16_t* date, uint16_t* time);  // 5700h
int set_file_time(int handle, uint16_t date, uint16_t time);    // 5701h

// --- searches ----------------------------------------------------------------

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

int lfn_find_first(const char* pattern, int allowed, int required, LfnFindRecord* record,
                   int* search);                            // 714Eh
int lfn_find_next(int search, LfnFindRecord* record);       // 714Fh
int lfn_find_close(int search);                             // 71A1h

// 71A0h: the volume's file-system name and flags (0x4000: long names).
int lfn_volume_info(const char* root, char* fs_name, int fs_name_size, int* flags,
                    int* max_name, int* max_path);

// 36h: drive 0 = current, 1 = A:.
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

// 52h and the memory chain: the size in paragraphs of the last block.
unsigned last_memory_block_size();
// The environment block as DOS would hold it ("NAME=value" strings, each
// NUL-terminated, and a final NUL): its bytes up to and including that NUL.
size_t environment_block_length();

}  // namespace platform::dos
