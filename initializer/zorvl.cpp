// ZORVL: options, the four patterns and the emptying and deleting of every
// file that matches. The patterns follow the DOS rule for 8.3 names, which
// the directory search applies: ZORVA, ZORVA1 ... ZORVA123 all match
// ZORVA???. Errors of the file calls are passed over: a file that cannot be
// deleted stays, and the run goes on; a drive that is not ready (or cannot
// be read) ends it with the reason on standard error and status 1. Only
// the DOS calls and the Shift-JIS byte rules (a header of the DOS library)
// are used.
#include "initializer/zorvl.h"

#include <cstdio>
#include <cstring>

#include "int21/dos.h"
#include "sjis/text.h"
#include "terminal/session.h"
#include "zorva/version.h"

namespace initializer {

namespace {

namespace pd = platform::dos;

constexpr int kBaseSize = kTempDirMax + 16;    // the directory, '\' and ZORVA
constexpr int kPatternSize = kBaseSize + 16;  // and ???.BAT
constexpr int kPathSize = kPatternSize + 16;  // a found name in place of the pattern's
constexpr const char* kExtensions[] = {"BAT", "$B$", "$A$", "$C$"};

bool is_temp_option(const char* arg) {
  return (arg[1] == 't' || arg[1] == 'T') && arg[2] == '=';
}

// Takes the options left to right; returns 0, or 1 after a bad one.
int take_options(int argc, char** argv, char* dir) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '/') continue;
    if (!is_temp_option(arg)) {
      platform::printf_stdout("\a>>> missing parameter %s\n", arg);
      return 1;
    }
    if (std::strlen(arg + 3) > static_cast<size_t>(kTempDirMax)) {
      platform::printf_stdout("\a>>> directory too long %s\n", arg);
      return 1;
    }
    sjis::copy_text(dir, kTempDirMax + 1, arg + 3);
  }
  return 0;
}

// The pattern's directory part: everything before its last '\' (for a root
// "A:", so that names become "A:\ZORVA001.BAT").
size_t directory_length(const char* pattern) {
  size_t last = 0;
  for (size_t i = 0; pattern[i]; i += sjis::char_length(pattern, i)) {
    if (sjis::char_length(pattern, i) == 1 && pattern[i] == '\\') last = i;
  }
  return last;
}

// Deletes a found file: read-only ones lose that attribute first, as DOS
// deletes no read-only file. The file is not emptied first: on DOS that
// left nothing behind, but on the host it would empty every other link to
// the file, and it costs three calls more per file.
void delete_file(const char* path, int attributes) {
  if (attributes & pd::kReadOnly) pd::set_attributes(path, 0);
  pd::remove(path);
}

// Deletes every file that matches; false when the search met a drive that
// is not ready or could not be read (nothing could be looked at there).
bool delete_matches(const char* pattern) {
  pd::set_attributes(pattern, 0);  // fails for a wild-card name; kept as DOS programs do it
  int dir_len = static_cast<int>(directory_length(pattern));
  pd::FindRecord found;
  int r = pd::find_first(pattern, pd::kHidden | pd::kSystem, &found);
  for (; r == 0; r = pd::find_next(&found)) {
    if (found.attribute & pd::kDirectory) continue;
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%.*s\\%s", dir_len, pattern, found.name);
    delete_file(path, found.attribute);
  }
  return pd::critical_failure_text().empty() || r == pd::kNoMoreFiles;
}

// The drive's trouble, on standard error.
int report_drive_trouble() {
  platform::print_stderr(("\a>>> " + pd::critical_failure_text() + "\n").c_str());
  return 1;
}

}  // namespace

int run_zorvl(int argc, char** argv) {
  platform::printf_stdout("ZORVA INITIALIZER ZORVL VER.%s  temporary files of the menu runtime\n", zorva::kVersion);
  char dir[kTempDirMax + 1] = "A:\\";
  if (int status = take_options(argc, argv, dir); status != 0) return status;
  char base[kBaseSize];
  std::snprintf(base, sizeof base, "%s%sZORVA", dir, sjis::ends_with_backslash(dir, std::strlen(dir)) ? "" : "\\");
  for (const char* ext : kExtensions) {
    char pattern[kPatternSize];
    std::snprintf(pattern, sizeof pattern, "%s???.%s", base, ext);
    if (!delete_matches(pattern)) return report_drive_trouble();
  }
  platform::printf_stdout("SUCCESSFULLY INITIALIZED\n");
  return 0;
}

}  // namespace initializer
