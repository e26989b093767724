// The current drive and directory, and paths in short (8.3) and long names.
#pragma once

#include <cstddef>

namespace dos {

// Room for the current directory: drive, ":", "\" and 260 bytes.
inline constexpr size_t kCurrentDirSize = 3 + 260;

// When the path's second byte is ":", the drive of its first letter (either
// case) becomes the current drive; then the current directory is changed to
// the path. Returns 0, or the DOS error code (the drive stays changed).
int change_dir(const char* path);

// destination := drive letter, ":", "\" and the current directory of the
// current drive in long names (only the drive part when that call fails or
// does not fit size). Returns the destination.
char* get_current_dir(char* destination, size_t size = kCurrentDirSize);

// The full path (drive letter, ":", "\", components) with every component
// after the drive replaced by its short name (a name that is its own short
// name stays as written). Returns the destination (size bytes), or null when
// a component is not found, the path is not a full path, has more than 128
// components or the result does not fit.
char* short_path_name(char* destination, size_t size, const char* path);
// The same with long names.
char* long_path_name(char* destination, size_t size, const char* path);

}  // namespace dos
