// Names of a conversion.
#include "converter/output_names.h"

#include <cstdio>

#include "int21/clib.h"
#include "menufile/menu_layout.h"
#include "sjis/text.h"

namespace converter {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Where the last path component starts (after the last '\', '/' or ':').
size_t last_component(const char* path) {
  size_t start = 0;
  for (size_t i = 0; path[i]; i += sjis::char_length(path, i)) {
    // Only single-byte characters count, since the trail byte of a double-byte character can be
    // 0x5C, the code of '\'.
    if (sjis::char_length(path, i) == 1 && (is_separator(path[i]) || path[i] == ':')) start = i + 1;
  }
  return start;
}

}  // namespace

void remove_extension(char* name) {
  size_t start = last_component(name);
  char* dot = nullptr;
  for (size_t i = start; name[i]; i += sjis::char_length(name, i)) {
    if (name[i] == '.') dot = name + i;
  }
  // Cuts at the last dot only: "A.B.C" becomes "A.B".
  if (dot) *dot = 0;
}

void input_directory(const char* path, char* dir) {
  size_t n = last_component(path);
  if (n == 0) {
    if (!platform::clib::getcwd(dir, menufile::kMenuDirSize)) dir[0] = 0;
    return;
  }
  // For "A:\M\IN.MNU" n is 5 and drops to 4, giving "A:\M". For "A:\IN.MNU" n is 3 and the
  // backslash stays, because "A:" alone would mean the drive's current directory. "A:IN.MNU" gives
  // "A:", as ':' is not a separator here.
  bool root = (n == 3 && path[1] == ':') || n == 1;
  if (is_separator(path[n - 1]) && !root) --n;
  sjis::copy_text(dir, menufile::kMenuDirSize, path, static_cast<int>(n));
  for (char* c = dir; *c; c += sjis::char_length(c, 0)) {
    if (*c == '/') *c = '\\';  // the menu's directory as DOS writes it
  }
}

bool file_base(char* out, size_t size, const char* base, int n) {
  int length = n == 1 ? std::snprintf(out, size, "%s", base) : std::snprintf(out, size, "%s%d", base, n);
  // snprintf returns the length the full name needs, without the final NUL, so a length equal to
  // size already means it was cut.
  return length >= 0 && static_cast<size_t>(length) < size;
}

}  // namespace converter
