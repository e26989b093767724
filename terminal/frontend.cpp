// The front end in use, and the quiet one that stands in before start-up.
#include "terminal/frontend.h"

#include <unistd.h>

#include "cp932/cp932.h"
#include "cp932/locale_text.h"
#include "terminal/host_streams.h"

namespace platform {

namespace {

// Serves whenever no other front end is installed, so callers of frontend() need no null check. A
// shell escape reports -1 here, while print, write_stdout, print_error and read_stdin keep the
// base class versions and still reach descriptors 0 to 2.
class QuietFrontend : public FrontendOps {
 public:
  void present() override {}
  void pump_input(int) override {}
  void beep() override {}
  void set_title(const char*) override {}
  int run_shell(const char*, const char*) override { return -1; }
  void shutdown() override {}
};

QuietFrontend g_quiet;
FrontendOps* g_current = &g_quiet;

void write_all(int fd, const char* bytes, size_t n) {
  size_t done = 0;
  // A write may take only part of the bytes: if 4 of 10 go out, the next call sends the remaining
  // 6 from bytes + 4.
  while (done < n) {
    ssize_t w = ::write(fd, bytes + done, n - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
}

}  // namespace

void FrontendOps::print(const char* cp932, size_t n) {
  std::string out = to_locale_text(cp932, n);
  write_all(1, out.data(), out.size());
}

void FrontendOps::write_stdout(const char* bytes, size_t n) { write_all(1, bytes, n); }

void FrontendOps::print_error(const char* cp932, size_t n) {
  std::string out = to_locale_text(cp932, n);
  write_all(2, out.data(), out.size());
}

int FrontendOps::read_stdin(std::string& out, size_t max) { return read_whole(0, out, max); }

FrontendOps& frontend() { return *g_current; }

// Null brings the quiet front end back. The pointer is kept without ownership, so ops must outlive
// its use.
void set_frontend(FrontendOps* ops) { g_current = ops ? ops : &g_quiet; }

}  // namespace platform
