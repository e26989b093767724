// Extensions of file names and joining a directory with a name.
#include "dos/file_names.h"

#include <cstring>

#include "sjis/text.h"

namespace dos {

namespace {

// Where the extension's dot of the last path component is, or -1. The
// name's first byte is never taken for the dot when `skip_first` is set.
long extension_dot(const char* name, bool skip_first) {
  long dot = -1;
  size_t n = std::strlen(name);
  for (size_t i = 0; i < n; i += sjis::char_length(name, i)) {
    if (name[i] == '\\' || name[i] == '/') dot = -1;
    else if (name[i] == '.' && (i > 0 || !skip_first)) dot = static_cast<long>(i);
  }
  return dot;
}

// destination := head (n bytes of it), then the tail texts; false when it does not fit.
bool assemble(char* destination, size_t size, const char* head, size_t n, const char* dot, const char* ext) {
  size_t need = n + std::strlen(dot) + std::strlen(ext) + 1;
  if (need > size) {
    if (size > 0) destination[0] = 0;
    return false;
  }
  std::memmove(destination, head, n);
  sjis::TextBuilder(destination, static_cast<int>(size), static_cast<int>(n)).append(dot).append(ext);
  return true;
}

}  // namespace

int default_extension(char* destination, size_t size, const char* name, const char* extension) {
  long dot = extension_dot(name, true);
  size_t n = std::strlen(name);
  size_t existing = dot < 0 ? 0 : n - static_cast<size_t>(dot) - 1;
  bool append = existing == 0;
  if (!assemble(destination, size, name, n, append ? "." : "", append ? extension : "")) return -1;
  return static_cast<int>(existing);
}

int replace_extension(char* destination, size_t size, const char* name, const char* extension) {
  long dot = extension_dot(name, false);
  size_t n = dot < 0 ? std::strlen(name) : static_cast<size_t>(dot);
  return assemble(destination, size, name, n, ".", extension) ? 0 : -1;
}

int get_extension(char* destination, size_t size, const char* name) {
  long dot = extension_dot(name, true);
  const char* ext = dot < 0 ? "" : name + dot + 1;
  return assemble(destination, size, ext, std::strlen(ext), "", "") ? static_cast<int>(std::strlen(ext)) : -1;
}

char* join_path(char* directory, size_t size, const char* name) {
  size_t n = std::strlen(directory);
  bool separator = n == 0 || sjis::ends_with_backslash(directory, n);
  size_t need = n + (separator ? 0 : 1) + std::strlen(name) + 1;
  if (need > size) return nullptr;
  sjis::TextBuilder joined(directory, static_cast<int>(size), static_cast<int>(n));
  if (!separator) joined.append_byte('\\');
  joined.append(name);
  return directory;
}

}  // namespace dos
