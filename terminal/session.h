// The running program and its host: start-up and every way out, the command
// processor, the window title and standard output.
//
// start() chooses the front end: Terminal for the full-screen programs (the
// presenter draws page 0 of the VRAM and keys come from the terminal),
// Stdout for the command-line programs (messages on standard output in the
// locale's charset). Tests install the headless front end instead
// (headless.h) and never call start().
#pragma once

#include <cstddef>

namespace platform {

enum class Frontend { Terminal, Stdout };

// Which arguments of a program name files or directories, so that the host
// paths among them (int21/host_arguments.h) reach the program as DOS paths.
struct PathArguments {
  // The program's options, null-terminated: a name ending in '=' ("/H=") is
  // a prefix whose value names a file or directory; any other ("/F") is
  // the whole argument. Compared without regard to case; they are never
  // host paths.
  const char* const* options = nullptr;
  bool names = false;               // the other arguments name files
  const char* extension = nullptr;  // added to a file name that has none ("MNU")
};

// The room of the DOS path that a host path becomes (81 bytes and a NUL,
// the menu name's and the temporary directory's): a longer one goes
// through a drive of its own.
inline constexpr size_t kArgumentPathRoom = 82;

// Sets up the drives (saying on standard error why a drive's disk image
// could not be opened), the clock and the front end. After it, every exit
// (end_program, return from main, SIGINT, SIGTERM, SIGHUP) puts the terminal
// back as it was.
void start(int argc, char** argv, Frontend frontend, const PathArguments& paths = {});

// The command line as a DOS program gets it: the arguments of start() in
// CP932 (converted from the locale's charset), argv-like and ending in a
// null pointer; the count is start()'s argc. A host path among the file
// arguments of start()'s PathArguments is its DOS path ("../menus/MAIN"
// becomes "A:\MENUS\MAIN", or "B:\MAIN" on a drive of its own).
char** dos_arguments();

// Ends the program with the status after the screen has been shown and the
// terminal restored.
[[noreturn]] void end_program(int status);

// A line for the user's own screen (CP932), kept until end_program writes
// it to standard error in the locale's charset, after the terminal is put
// back: the message of an error that ends a full-screen program, which its
// screen shows only until the terminal leaves it. A later call replaces it.
void print_after_exit(const char* cp932);
// The same, followed by the host path that a DOS path names, so that the
// user sees which host file was meant: "... (/usr/local/bin/ZORVA.CNF)".
void print_after_exit(const char* cp932, const char* dos_path);

// The running program's file as a DOS path through the drive mapping (for
// example "A:\BUILD\BIN\ZORVE"). When no mapped drive holds its directory,
// start() has given that directory a drive of its own (dos.h,
// dos_path_of_own_file); "" only when every drive letter is taken.
const char* program_path();

// The C library's command call (system): runs the command processor named
// by COMSPEC, else $SHELL, else /bin/sh, in the host directory of the current
// DOS directory (for an image drive, the directory that holds the image),
// with the terminal handed to it until it ends. The disk images are let go
// meanwhile (their locks and journals), so that other programs may use
// them; each drive takes its image again at its next call. Returns its exit
// status, or -1 when it could not be started.
int run_command_processor();

// INT 2Fh AX=168Eh: the title of the program's window (the terminal's title);
// control bytes never reach the terminal.
void set_window_title(const char* cp932);

// Standard output: CP932 bytes converted to the locale's charset (UTF-8 as a
// rule), or written as they are where the locale cannot show them.
void print_stdout(const char* cp932, size_t n);
void print_stdout(const char* cp932);
// Formatted standard output (at most 1024 bytes a call).
void printf_stdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard output as bytes, unconverted: a text file that the program
// makes in the charset it chose (see cp932.h for the conversions).
void write_stdout(const char* bytes, size_t n);
// Standard error: CP932 bytes in the locale's charset, like print_stdout.
void print_stderr(const char* cp932);

}  // namespace platform
