// The drive interface: what the DOS file services ask of the drive that a
// call is about. A drive is a host directory (dos_host_drive.h) or a FAT
// volume inside a disk image (dos_image_drive.h); the services
// (dos_services.cpp) pick the backend of the path's drive, or of the
// handle's, and keep what is the same for every drive: the handle numbers
// of the process, the searches and their wildcard rules, the current drive.
//
// Paths are DOS paths as the program gave them (an optional drive, '\' or
// '/', "." and ".."), on a drive of the backend; each backend resolves them
// by the same rules. Results are 0 or a DOS error, which the backend has
// recorded as the extended error (and raised as a critical error where DOS
// would). Open files are numbered by each backend for itself; the services
// map the process's handles to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_search_entries.h"

namespace platform::dos {

// What stands for one existing file or directory, the same for every
// spelling of it (so that a copy never empties its own source).
struct FileId {
  bool on_image = false;
  uint64_t volume = 0;  // a host device, or an image volume
  uint64_t entry = 0;   // an inode, or an entry of the volume
  bool operator==(const FileId&) const = default;
};

// The counts of the extended free-space call (7303h).
struct DiskCounts {
  uint64_t sectors_per_cluster = 0;
  uint64_t bytes_per_sector = 0;
  uint64_t available_clusters = 0;
  uint64_t total_clusters = 0;
  uint64_t available_sectors = 0;
  uint64_t total_sectors = 0;
  uint64_t available_units = 0;
  uint64_t total_units = 0;
};

// What the volume-information call (71A0h) reports of a volume.
struct VolumeFacts {
  const char* fs_name = "";
  int flags = 0;
  int max_name = 0;
  int max_path = 0;
};

class DriveBackend {
 public:
  virtual ~DriveBackend() = default;

  // --- directories and names ---------------------------------------------
  virtual int make_dir(const char* path) = 0;
  virtual int remove_dir(const char* path) = 0;
  virtual int change_dir(const char* path) = 0;
  // The current directory of a drive of this backend: no drive, no
  // leading '\', in short or long names.
  virtual int current_dir(int drive, NameForm form, std::string* out) = 0;
  virtual int remove(const char* path) = 0;
  // Both paths on the same drive of this backend.
  virtual int rename(const char* from, const char* to) = 0;
  virtual int get_attributes(const char* path, int* attributes) = 0;
  virtual int set_attributes(const char* path, int attributes) = 0;
  virtual int file_id(const char* path, FileId* id) = 0;

  // --- the host behind the drive ------------------------------------------
  // The host path of an existing file or directory (host drives only).
  virtual int host_path(const char* path, std::string* out) = 0;
  // Which host file a path means, for a message (see dos.h).
  virtual int message_path(const char* path, std::string* out) = 0;
  // The host directory where another program started from a drive begins.
  virtual int program_dir(int drive, std::string* out) = 0;

  // --- open files ---------------------------------------------------------
  virtual int create(const char* path, int attributes, bool must_be_new, int* file) = 0;
  virtual int open(const char* path, int mode, int* file) = 0;
  virtual int close(int file) = 0;
  virtual int abandon(int file) = 0;
  virtual int commit(int file) = 0;
  virtual int read(int file, void* buffer, int n, int* done) = 0;
  virtual int write(int file, const void* buffer, int n, int* done) = 0;
  virtual int seek(int file, long offset, int from, long* position) = 0;
  virtual int get_file_time(int file, uint16_t* date, uint16_t* time) = 0;
  virtual int set_file_time(int file, uint16_t date, uint16_t time) = 0;

  // --- searches and disks -------------------------------------------------
  // The entries a search pattern goes through (see dos_search_entries.h);
  // with `label`, the volume label alone (attributes 08h).
  virtual int search(const char* pattern, NameRule rule, bool label, SearchSet* set) = 0;
  virtual int free_space(int drive, FreeSpace* space) = 0;
  virtual int ext_free_space(int drive, DiskCounts* counts) = 0;
  virtual int volume_info(int drive, VolumeFacts* facts) = 0;
};

// The backend of a drive (0 = A:): its image's for a drive mapped to a disk
// image, else the host directories' (which also answers for the letters
// that are not mapped, with kInvalidDrive).
std::shared_ptr<DriveBackend> backend_of_drive(int drive);
// The drive that a DOS path is on: its letter, else the current drive.
int drive_of_path(const char* path);

}  // namespace platform::dos
