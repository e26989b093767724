// What the platform needs from its front end: the terminal presenter and
// reader, or the headless one of the tests. Only terminal/ (with its tests
// and benchmarks) sees this.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class FrontendOps {
 public:
  virtual ~FrontendOps() = default;
  // Shows page 0 and the console cursor as they are now, sending only what
  // changed since the last presentation.
  virtual void present() = 0;
  // Moves input from the outside world into the keyboard queue (type_key,
  // type_bytes). Waits up to max_ms when nothing is there (0: do not wait).
  virtual void pump_input(int max_ms) = 0;
  virtual void beep() = 0;
  virtual void set_title(const char* utf8) = 0;
  // Hands the terminal to a child process for the shell escape and takes
  // it back afterwards; returns the child's status or -1.
  virtual int run_shell(const char* program, const char* host_dir) = 0;
  // Standard output of the command-line programs: CP932 bytes in the
  // locale's charset (see locale_text.h).
  virtual void print(const char* cp932, size_t n);
  // Standard output as bytes, unconverted (a text file the program makes).
  virtual void write_stdout(const char* bytes, size_t n);
  // Standard error of the command-line programs, like print.
  virtual void print_error(const char* cp932, size_t n);
  // Standard input whole, as bytes: 0, or the host's errno (E2BIG past max).
  virtual int read_stdin(std::string& out, size_t max);
  // Puts the terminal back as it was (idempotent; also called from signals).
  virtual void shutdown() = 0;
};

// The front end in use (never null: a quiet one until start() or a test
// installs another).
FrontendOps& frontend();
void set_frontend(FrontendOps* ops);

}  // namespace platform
