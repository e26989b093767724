// Start-up and every way out of a program, the command processor, the window
// title and standard output.
#include "terminal/session.h"

#include <limits.h>
#include <locale.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cp932/cp932.h"
#include "cp932/locale_text.h"
#include "diskimage/image_host.h"
#include "int21/dos.h"
#include "int21/host_arguments.h"
#include "sjis/text.h"
#include "terminal/dos_console.h"
#include "terminal/frontend.h"
#include "terminal/machine.h"
#include "terminal/terminal.h"
#include "terminal/text_vram.h"

namespace platform {

namespace {

char g_program_path[260];
std::string g_after_exit;
std::vector<std::string> g_argument_texts;
std::vector<char*> g_arguments{nullptr};

void restore_terminal() { frontend().shutdown(); }

// SIGINT, SIGTERM and SIGHUP: put the terminal back, then die of the signal
// as the default action would.
void on_fatal_signal(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_exit_handlers() {
  std::atexit(restore_terminal);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Each drive whose disk image could not be opened: why, on standard error.
void report_drives() {
  for (int d = 0; d < 26; ++d) {
    const char* message = dos::drive_message(d);
    if (*message) {
      std::fprintf(stderr, "%c: is not ready: %s\n", 'A' + d, message);
      dos::said_not_ready(d);
    }
  }
}

void find_program_path() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = 0;
  if (dos::dos_path_of_own_file(exe, g_program_path, sizeof g_program_path) != 0) g_program_path[0] = 0;
}

void blank_vram() {
  TextVram& v = text_vram();
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kVramCells; ++i) {
      v.code[p][i] = 0x0020;
      v.attr[p][i] = 0x00E1;
    }
  }
}

// The argument as a DOS program takes it: CP932 from the locale's charset.
std::string cp932_argument(const char* arg) {
  std::string text = arg;
  if (!locale_reads_utf8() || utf8_valid_length(text.data(), text.size()) != text.size()) return text;
  std::string cp932;
  utf8_to_cp932(text.data(), text.size(), cp932);
  return cp932;
}

// A host path as a DOS path; the argument as it stands when it has none.
std::string dos_path_argument(const char* host_arg) {
  std::string host = dos::host_path_of_argument(host_arg);
  char path[kArgumentPathRoom];
  if (dos::dos_path_of_host_path(host.c_str(), path, sizeof path) != 0) return cp932_argument(host_arg);
  return path;
}

// The option of the program's list that the argument is (or begins with).
const char* option_of(const char* arg, const PathArguments& paths) {
  for (const char* const* o = paths.options; o && *o; ++o) {
    size_t n = std::strlen(*o);
    bool prefix = (*o)[n - 1] == '=';
    if (strncasecmp(arg, *o, n) == 0 && (prefix || arg[n] == 0)) return *o;
  }
  return nullptr;
}

// One argument for the program: host paths among its files as DOS paths.
std::string program_argument(const char* arg, const PathArguments& paths) {
  if (const char* option = option_of(arg, paths)) {
    size_t n = std::strlen(option);
    const char* value = arg + n;
    if (option[n - 1] != '=' || !dos::is_host_path_argument(value, nullptr)) return cp932_argument(arg);
    return std::string(arg, n) + dos_path_argument(value);
  }
  if (paths.names && dos::is_host_path_argument(arg, paths.extension)) return dos_path_argument(arg);
  return cp932_argument(arg);
}

// Arguments arrive in the locale's charset; the programs take CP932, and
// DOS paths where they name files.
void convert_arguments(int argc, char** argv, const PathArguments& paths) {
  g_argument_texts.clear();
  for (int i = 0; i < argc; ++i) g_argument_texts.push_back(i ? program_argument(argv[i], paths) : cp932_argument(argv[i]));
  g_arguments.clear();
  for (std::string& t : g_argument_texts) g_arguments.push_back(t.data());
  g_arguments.push_back(nullptr);
}

}  // namespace

char** dos_arguments() { return g_arguments.data(); }

void start(int argc, char** argv, Frontend kind, const PathArguments& paths) {
  setlocale(LC_ALL, "");
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) sjis::copy_bytes(cwd, sizeof cwd, "/");
  if (dos::configure_drives(std::getenv("ZORVA_DRIVES"), cwd) != 0) {
    std::fprintf(stderr, "ZORVA_DRIVES is not of the form A=/dir;B=/dir; using the default drives\n");
  }
  report_drives();
  find_program_path();
  convert_arguments(argc, argv, paths);
  blank_vram();
  reset_console();
  reset_keyboard();
  install_exit_handlers();
  if (kind == Frontend::Terminal) {
    FrontendOps* t = create_terminal_frontend();
    if (!t) std::exit(1);  // the front end has said why
    set_frontend(t);
  }
}

void end_program(int status) {
  dos::disk_reset();  // the names that closes held back, before the program goes
  frontend().present();
  restore_terminal();
  std::fflush(stdout);
  for (const std::string& line : dos::not_ready_lines_at_exit()) std::fprintf(stderr, "%s\n", line.c_str());
  if (!g_after_exit.empty()) {
    std::string line = g_after_exit + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::exit(status);
}

void print_after_exit(const char* cp932) { g_after_exit = to_locale_text(cp932, std::strlen(cp932)); }

void print_after_exit(const char* cp932, const char* dos_path) {
  print_after_exit(cp932);
  char host[PATH_MAX];
  if (dos::host_path_for_message(dos_path, host, sizeof host) == 0) g_after_exit += std::string(" (") + host + ")";
}

const char* program_path() { return g_program_path; }

int run_command_processor() {
  const char* program = std::getenv("COMSPEC");
  if (!program || !*program) program = std::getenv("SHELL");
  if (!program || !*program) program = "/bin/sh";
  char dir[PATH_MAX];
  if (dos::program_dir(dir, sizeof dir) != 0) sjis::copy_bytes(dir, sizeof dir, "/");
  frontend().present();
  image::suspend_images();  // so that the user's own tools may use the images meanwhile
  return frontend().run_shell(program, dir);
}

void print_stdout(const char* cp932, size_t n) { frontend().print(cp932, n); }
void print_stdout(const char* cp932) { print_stdout(cp932, std::strlen(cp932)); }

void write_stdout(const char* bytes, size_t n) { frontend().write_stdout(bytes, n); }
void print_stderr(const char* cp932) { frontend().print_error(cp932, std::strlen(cp932)); }

void printf_stdout(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  print_stdout(text);
}

}  // namespace platform
