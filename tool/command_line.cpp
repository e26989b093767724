// The command line. Option names are compared without regard to case; a
// later menu name replaces an earlier one. Whatever cannot be stored whole
// (a menu name beyond 81 bytes, a directory that leaves no room for
// "\ZORVA.CNF") is refused like an unknown option, before anything is
// drawn or changed.
#include "tool/command_line.h"

#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "dos/file_names.h"
#include "dos/file_services.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "tool/fatal_error.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

constexpr char kConfigName[] = "ZORVA.CNF";


// Whether the argument starts with the option name (or is exactly it).
bool matches(const char* arg, const char* name, bool whole) {
  size_t n = std::strlen(name);
  for (size_t i = 0; i < n; ++i) {
    if (sjis::ascii_upper(arg[i]) != name[i]) return false;
  }
  return !whole || arg[n] == 0;
}

// dir joined with ZORVA.CNF into out (dos::kPathSize bytes); false
// when it does not fit.
bool config_path_of(const char* dir, char* out) {
  if (std::strlen(dir) >= static_cast<size_t>(dos::kPathSize)) return false;
  sjis::copy_text(out, dos::kPathSize, dir);
  return dos::join_path(out, dos::kPathSize, kConfigName) != nullptr;
}

bool take_home(const char* arg) {
  const char* dir = arg + 3;
  char path[dos::kPathSize];
  if (std::strlen(dir) >= sizeof home_dir || !config_path_of(dir, path)) return false;
  sjis::copy_text(home_dir, sizeof home_dir, dir);
  return true;
}

bool take_full_screen(const char*) {
  layout = 1;
  return true;
}

bool take_ascii_frames(const char*) {
  config::set_ascii_frames(true);
  return true;
}

struct Option {
  const char* name;  // in capitals
  bool whole;        // the whole argument, not only its start
  bool (*take)(const char* arg);
};

constexpr Option kOptions[] = {
    {"/H=", false, take_home},
    {"/F", true, take_full_screen},
    {"/K", true, take_ascii_frames},
};

bool take_option(const char* arg) {
  for (const Option& o : kOptions) {
    if (matches(arg, o.name, o.whole)) return o.take(arg);
  }
  return false;
}

bool take_menu_name(const char* arg) {
  if (std::strlen(arg) > static_cast<size_t>(kMenuNameBytes)) return false;
  sjis::copy_text(menu_name, sizeof menu_name, arg);
  return true;
}

void show_parameter_error(const char* arg) {
  char message[160];
  std::snprintf(message, sizeof message, "パラメータエラー %s"_sj, arg);
  show_fatal_error(message);
}

}  // namespace

void set_home_dir_from(const char* program_path) {
  size_t n = std::strlen(program_path);
  size_t end = 0;  // just after the last single-byte backslash
  for (size_t i = 0; i < n; i += sjis::char_length(program_path, i)) {
    if (program_path[i] == '\\') end = i + 1;
  }
  if (end >= sizeof home_dir) end = 0;
  std::memcpy(home_dir, program_path, end);
  home_dir[end] = 0;
}

int take_arguments(int argc, char** argv) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    bool taken = argv[i][0] == '/' ? take_option(argv[i]) : take_menu_name(argv[i]);
    if (!taken) {
      show_parameter_error(argv[i]);
      return -1;
    }
  }
  if (!config_path_of(home_dir, config::config_path)) config::config_path[0] = 0;
  return 0;
}

}  // namespace tool
