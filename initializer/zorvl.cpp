// ZORVL: options, the four patterns and the emptying and deleting of every
// file that matches. The patterns follow the DOS rule for 8.3 names, which
// the directory search applies: ZORVA, ZORVA1 ... ZORVA123 all match
// ZORVA???. Errors of the file calls are passed over: a file that cannot be
// deleted stays, and the run goes on; a directory that cannot be searched
// (not there, on a drive that is not mapped or not ready) ends the run with
// a message on standard error and status 1. '/' separates as '\' does. Only the DOS calls and the Shift-JIS
// byte rules (a header of the DOS library) are used.
#include "initializer/zorvl.h"

#include <cstdio>
#include <cstring>
#include <string>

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

// The pattern's directory part: everything before its last '\' or '/' (for a root
// "A:", so that names become "A:\ZORVA001.BAT").
size_t directory_length(const char* pattern) {
  size_t last = 0;
  for (size_t i = 0; pattern[i]; i += sjis::char_length(pattern, i)) {
    if (sjis::char_length(pattern, i) == 1 && (pattern[i] == '\\' || pattern[i] == '/')) last = i;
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

void delete_matches(const char* pattern) {
  pd::set_attributes(pattern, 0);  // fails for a wild-card name; kept as DOS programs do it
  int dir_len = static_cast<int>(directory_length(pattern));
  pd::FindRecord found;
  for (int r = pd::find_first(pattern, pd::kHidden | pd::kSystem, &found); r == 0; r = pd::find_next(&found)) {
    if (found.attribute & pd::kDirectory) continue;
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%.*s\\%s", dir_len, pattern, found.name);
    delete_file(path, found.attribute);
  }
}

// 0 when the directory can be searched; else why not, on standard error
// (a directory that is not there must not end in the success line).
int check_directory(const char* dir, const char* base) {
  char pattern[kPatternSize];
  std::snprintf(pattern, sizeof pattern, "%s*.*", base);
  pd::FindRecord found;
  int rc = pd::find_first(pattern, pd::kDirectory | pd::kHidden | pd::kSystem, &found);
  if (rc == 0 || rc == pd::kNoMoreFiles || rc == pd::kFileNotFound) return 0;
  std::string trouble = pd::critical_failure_text();  // a drive not ready (and why), a read fault
  const char* why = rc == pd::kInvalidDrive ? "the drive is not mapped (see ZORVA_DRIVES)"
                    : rc == pd::kPathNotFound ? "no such directory"
                    : !trouble.empty()        ? trouble.c_str()
                                              : "the directory cannot be read";
  platform::print_stderr((std::string("zorvl: /T=") + dir + ": " + why + "\n").c_str());
  return 1;
}

}  // namespace

int run_zorvl(int argc, char** argv) {
  platform::printf_stdout("ZORVA INITIALIZER ZORVL VER.%s  temporary files of the menu runtime\n", zorva::kVersion);
  char dir[kTempDirMax + 1] = "A:\\";
  if (int status = take_options(argc, argv, dir); status != 0) return status;
  char base[kBaseSize];
  size_t n = std::strlen(dir);
  bool ends_in_separator = sjis::ends_with_backslash(dir, n) || (n > 0 && dir[n - 1] == '/');
  std::snprintf(base, sizeof base, "%s%s", dir, ends_in_separator ? "" : "\\");
  if (int status = check_directory(dir, base); status != 0) return status;
  std::strncat(base, "ZORVA", sizeof base - std::strlen(base) - 1);
  for (const char* ext : kExtensions) {
    char pattern[kPatternSize];
    std::snprintf(pattern, sizeof pattern, "%s???.%s", base, ext);
    delete_matches(pattern);
  }
  platform::printf_stdout("SUCCESSFULLY INITIALIZED\n");
  return 0;
}

}  // namespace initializer
