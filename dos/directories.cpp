// Changing and reading the current directory, and converting a path between
// its long and short names through the long-name search.
#include "dos/directories.h"

#include <cstdio>
#include <cstring>

#include "dos/file_names.h"
#include "dos/text_parts.h"
#include "int21/dos.h"

namespace dos {

namespace pd = platform::dos;

namespace {

constexpr int kMaxParts = 129;
constexpr int kSearchAttributes = 0x37;  // files and directories, hidden and system included

enum class Form { Short, Long };

// Appends text to the destination; false when it does not fit.
bool append(char* destination, size_t size, const char* text) {
  size_t n = std::strlen(destination);
  size_t t = std::strlen(text);
  if (n + t + 1 > size) return false;
  std::memcpy(destination + n, text, t + 1);
  return true;
}

// Replaces the last component of the destination (at `at`) by the name found.
bool search_component(char* destination, size_t size, size_t at, Form form) {
  pd::LfnFindRecord record;
  int search;
  if (pd::lfn_find_first(destination, kSearchAttributes, 0, &record, &search) != 0) return false;
  pd::lfn_find_close(search);
  const char* name = form == Form::Long ? record.long_name : record.short_name;
  if (form == Form::Short && name[0] == 0) return true;
  destination[at] = 0;
  return append(destination, size, name);
}

char* convert_path(char* destination, size_t size, const char* path, Form form) {
  size_t n = strnlen(path, static_cast<size_t>(kPathSize));
  if (n >= static_cast<size_t>(kPathSize) || n < 2 || path[1] != ':' || size < 4) return nullptr;
  char copy[static_cast<size_t>(kPathSize)];
  std::memcpy(copy, path, n + 1);
  char* parts[kMaxParts];
  int count = split_at(copy, parts, kMaxParts, '\\');
  if (count < 1) return nullptr;
  destination[0] = path[0];
  destination[1] = ':';
  destination[2] = 0;
  for (int i = 1; i < count; ++i) {
    size_t at = std::strlen(destination) + 1;
    if (!append(destination, size, "\\") || !append(destination, size, parts[i])) return nullptr;
    if (!search_component(destination, size, at, form)) return nullptr;
  }
  if (destination[2] == 0) append(destination, size, "\\");
  return destination;
}

}  // namespace

int change_dir(const char* path) {
  if (path[0] != 0 && path[1] == ':') pd::set_current_drive((path[0] | 0x20) - 'a');
  return pd::change_dir(path);
}

char* get_current_dir(char* destination, size_t size) {
  if (size < 4) {
    if (size > 0) destination[0] = 0;
    return destination;
  }
  std::snprintf(destination, size, "%c:\\", 'A' + pd::current_drive());
  char dir[kPathSize];
  if (pd::lfn_get_current_dir(0, dir) == 0) append(destination, size, dir);
  return destination;
}

char* short_path_name(char* destination, size_t size, const char* path) {
  return convert_path(destination, size, path, Form::Short);
}

char* long_path_name(char* destination, size_t size, const char* path) {
  return convert_path(destination, size, path, Form::Long);
}

}  // namespace dos
