// The drive backend of host directories: every drive letter mapped to a
// host directory (ZORVA_DRIVES), and the letters that are not mapped.
//
// Its calls are spread over one file for each kind (dos_host_dirs.cpp,
// dos_host_names.cpp, dos_host_files.cpp, dos_host_disk.cpp), over the
// path resolver (dos_resolve.h), the kept listings (dos_listing_cache.h)
// and the whole-or-nothing creates (dos_pending.h). dos.h says how host
// files look to DOS.
#pragma once

#include <memory>

#include "int21/dos_drive.h"

namespace platform::dos {

class HostDrive final : public DriveBackend {
 public:
  int make_dir(const char* path) override;
  int remove_dir(const char* path) override;
  int change_dir(const char* path) override;
  int current_dir(int drive, NameForm form, std::string* out) override;
  int remove(const char* path) override;
  int rename(const char* from, const char* to) override;
  int get_attributes(const char* path, int* attributes) override;
  int set_attributes(const char* path, int attributes) override;
  int file_id(const char* path, FileId* id) override;

  int host_path(const char* path, std::string* out) override;
  int message_path(const char* path, std::string* out) override;
  int program_dir(int drive, std::string* out) override;

  int create(const char* path, int attributes, bool must_be_new, int* file) override;
  int open(const char* path, int mode, int* file) override;
  int close(int file) override;
  int abandon(int file) override;
  int commit(int file) override;
  int read(int file, void* buffer, int n, int* done) override;
  int write(int file, const void* buffer, int n, int* done) override;
  int seek(int file, long offset, int from, long* position) override;
  int get_file_time(int file, uint16_t* date, uint16_t* time) override;
  int set_file_time(int file, uint16_t date, uint16_t time) override;

  int search(const char* pattern, NameRule rule, bool label, SearchSet* set) override;
  int free_space(int drive, FreeSpace* space) override;
  int ext_free_space(int drive, DiskCounts* counts) override;
  int volume_info(int drive, VolumeFacts* facts) override;
};

// The one backend of all host drives.
const std::shared_ptr<HostDrive>& host_drive();

}  // namespace platform::dos
