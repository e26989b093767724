// Free space, volume information and the boot drive.
#include "dos/disk.h"

#include <cstring>

#include "int21/dos.h"

namespace dos {

namespace pd = platform::dos;

namespace {

constexpr int kNameBuffer = 20;

// Whether DOS offers the extended free-space call: 7.10 or later.
bool has_extended_call() {
  int major;
  int minor;
  pd::version(&major, &minor);
  return major > 7 || (major == 7 && minor >= 1);
}

// Assembles a little-endian value: bytes 00 02 00 00 give 512. Each byte is widened before its
// shift, so a top byte of 0x80 or more cannot run into an int's sign bit.
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int fat_space(int drive, DiskSpace* record) {
  pd::FreeSpace space;
  int rc = pd::free_space(drive, &space);
  record->sectors_per_cluster = static_cast<uint32_t>(space.sectors_per_cluster);
  record->bytes_per_sector = static_cast<uint32_t>(space.bytes_per_sector);
  record->available_clusters = space.available_clusters;
  record->total_clusters = space.total_clusters;
  return rc == 0 ? 0 : -1;
}

// Decodes the reply byte by byte at the record's fixed offsets, so the host's byte order does not
// matter. On an error the record is left untouched.
int extended_space(const char* root, DiskSpace* record) {
  uint8_t raw[sizeof(DiskSpace)];
  if (int rc = pd::ext_free_space(root, raw, sizeof raw)) return rc;
  record->size = static_cast<uint16_t>(raw[0] | raw[1] << 8);
  record->version = static_cast<uint16_t>(raw[2] | raw[3] << 8);
  record->sectors_per_cluster = get32(raw + 4);
  record->bytes_per_sector = get32(raw + 8);
  record->available_clusters = get32(raw + 12);
  record->total_clusters = get32(raw + 16);
  std::memcpy(record->rest, raw + 20, sizeof record->rest);
  return 0;
}

}  // namespace

int get_disk_space(int drive, DiskSpace* record) {
  // current_drive() counts from 0 but drive from 1: with C: current, 2 becomes 3, and the root
  // below is "C:\".
  if (drive == 0) drive = pd::current_drive() + 1;
  char root[4] = {static_cast<char>('A' + drive - 1), ':', '\\', 0};
  // Before 7.10 this preset stands, which selects the FAT call without a volume query.
  char name[kNameBuffer] = "FAT";
  if (has_extended_call()) {
    // Cleared so that a query failing without writing a name leads to the extended call.
    name[0] = 0;
    get_volume_info(root, name, sizeof name);
  }
  if (std::strcmp(name, "FAT") == 0) return fat_space(drive, record);
  return extended_space(root, record);
}

// A result of 0 can also mean a volume without flags; get_disk_space ignores it and looks only at
// the name.
int get_volume_info(const char* root, char* fs_name, int size) {
  int flags = 0;
  int max_name;
  int max_path;
  if (pd::lfn_volume_info(root, fs_name, size, &flags, &max_name, &max_path) != 0) return 0;
  return flags;
}

int get_boot_drive() { return pd::boot_drive(); }

}  // namespace dos
