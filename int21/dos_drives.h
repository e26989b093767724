// The drive map: which host directory or disk image each drive letter
// stands for, the current drive and each drive's current directory (on a
// host drive kept as host names below the drive's root, so that it stays
// what it was however its DOS names are spelled; on an image drive as the
// short names of the directories on the volume).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "int21/dos_errors.h"

namespace platform::dos {

inline constexpr int kDriveCount = 26;
// The longest current directory (without drive and leading '\') in short
// names (the 64-byte buffer of 47h) and in long names (7147h).
inline constexpr size_t kMaxShortDir = 63;
inline constexpr size_t kMaxLongDir = 259;

class ImageDrive;

struct Drive {
  bool mapped = false;
  std::string root;              // host path without a trailing '/', or "/"; an image drive's image file
  std::vector<std::string> cwd;  // host names below the root (short names on an image)
  std::shared_ptr<ImageDrive> image;  // the drive's disk image, or null for a host directory
};

// The drive of a letter index 0-25. configure_drives builds the map when a
// program starts (the session does, and each test that uses drives); until
// then no letter is mapped.
Drive& drive_at(int drive);

// Forgets which drives were not ready and what the user was told (a new drive map).
void reset_not_ready();

// 0 when the drive can be used: kInvalidDrive for a letter that is not
// mapped, the not-ready critical error when its directory is missing.
int check_drive(int drive, Access access);

// Why a mapped host directory cannot be used ("/srv/pc98: no such
// directory", "...: not a directory"), as the drive is now; "" when it can
// (and for every other drive).
const char* host_drive_message(int drive);

// host_dir + "/" + name.
std::string join_host(const std::string& host_dir, const std::string& name);
// The host directory of a list of host names below a drive's root.
std::string host_dir_of(const Drive& drive, const std::vector<std::string>& parts, size_t count);

enum class NameForm { Short, Long };
// The DOS path (components joined by '\', no drive, no leading '\') of host
// names below a drive's root. A name no longer on the host shows as its
// long name.
std::string dos_form(const Drive& drive, const std::vector<std::string>& parts, NameForm form);

// Whether a directory may become a current directory: its DOS path fits
// both current-directory buffers.
bool fits_current_dir(const Drive& drive, const std::vector<std::string>& parts);

// Whether a host directory is, or holds, the current directory of a host drive.
bool holds_current_dir(const std::string& host_dir);

}  // namespace platform::dos
