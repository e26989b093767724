// The headless front end: nothing is drawn or read from a terminal; tests
// script the keys, read the screen as text and count the beeps.
#include "terminal/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cp932/cp932.h"
#include "int21/clock.h"
#include "terminal/dos_console.h"
#include "terminal/frontend.h"
#include "terminal/glyphs.h"
#include "terminal/machine.h"
#include "terminal/text_vram.h"
#include "terminal/user_chars.h"

namespace platform::headless {

namespace {

// Polls with nothing waiting and nothing fed by the hook before a scenario
// is taken to hang.
constexpr int kStallLimit = 100000;

// Records what a program sends out and replays what the test supplied. The test-side functions
// below read and set these fields directly on the one instance, g_headless.
class Headless : public FrontendOps {
 public:
  void present() override {}
  void pump_input(int) override;
  void beep() override { ++beeps; }
  void set_title(const char* utf8) override { title = utf8; }
  int run_shell(const char* program, const char* dir) override {
    // The hook runs before the status is read, so a hook that calls set_shell_status decides the
    // result of this same escape.
    if (shell) shell(program, dir);
    return shell_status;
  }
  void shutdown() override {}
  void print(const char* cp932, size_t n) override { printed.append(cp932, n); }
  void write_stdout(const char* bytes, size_t n) override { written.append(bytes, n); }
  void print_error(const char* cp932, size_t n) override { errors.append(cp932, n); }
  int read_stdin(std::string& out, size_t max) override {
    // One byte past max is enough to detect an excess: with max 4, an input of 6 bytes leaves 5 in
    // out and gives E2BIG, while exactly 4 gives 0. The input is not consumed, so a second read
    // sees it again.
    out = input.substr(0, max + 1);
    return out.size() > max ? E2BIG : 0;
  }

  int beeps = 0;
  int stalled = 0;
  int shell_status = 0;
  std::string title;
  std::string printed;
  std::string written;
  std::string errors;
  std::string input;
  std::function<void()> hook;
  std::function<void(const std::string&, const std::string&)> shell;
};

Headless g_headless;

// The hook gets its chance first, and the stall count returns to 0 only if input is waiting
// afterwards. Without a hook, calls keep adding up until install() clears the count.
void Headless::pump_input(int) {
  if (hook) {
    hook();
    if (dos_input_status_peek()) {
      stalled = 0;
      return;
    }
  }
  if (++stalled >= kStallLimit) {
    // The screen goes to stderr before the abort, so the failure shows where the program was
    // waiting.
    std::fprintf(stderr, "headless: the program waits for a key that the test does not give\n%s",
                 screen_text().c_str());
    std::abort();
  }
}

void type_char(uint8_t b) { type_bytes(&b, 1); }

}  // namespace

void install() {
  // Clears the records, the scripted input and both hooks, so on_idle, on_shell and set_stdin must
  // be called after install().
  g_headless = Headless{};
  set_frontend(&g_headless);
  TextVram& v = text_vram();
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kVramCells; ++i) {
      // Both pages are filled with single-byte spaces, so nothing from an earlier scenario stays
      // on either.
      v.code[p][i] = 0x0020;
      v.attr[p][i] = 0x00E1;
    }
  }
  reset_console();
  reset_keyboard();
  reset_user_chars();
  fix_clock(nullptr);
}

void press(PcKey key, bool shift) { type_key(key, shift); }
void press_return() { type_char(0x0D); }
void press_escape() { type_char(0x1B); }
void press_tab() { type_char(0x09); }

void type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    // Advances by the length of the character just decoded, so a three-byte kanji moves i by 3 and
    // reaches type_unicode as one code point.
    i += decode_utf8(utf8.data() + i, utf8.size() - i, &cp);
    type_unicode(cp);
  }
}

void type_raw(const std::string& bytes) {
  type_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An empty function removes the hook, since pump_input tests it before calling.
void on_idle(std::function<void()> hook) { g_headless.hook = std::move(hook); }

std::string screen_line(int row) {
  // The default style fixes the glyph choice, so the text does not depend on the terminal running
  // the tests. The row is not range-checked and must lie in 0 to kScreenRows - 1.
  return row_text(text_vram().code[0] + row * kScreenColumns, GlyphStyle{});
}

std::string screen_text() {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    out += screen_line(r);
    out += '\n';
  }
  return out;
}

uint8_t attribute_at(int col, int row) {
  return static_cast<uint8_t>(text_vram().attr[0][row * kScreenColumns + col]);
}

int beep_count() { return g_headless.beeps; }
std::string window_title() { return g_headless.title; }
std::string printed_text() {
  std::string out;
  // Converts the collected bytes in one go, so a double-byte character split between two print
  // calls still comes out whole.
  cp932_to_utf8(g_headless.printed.data(), g_headless.printed.size(), out);
  return out;
}
std::string printed_bytes() { return g_headless.printed; }
std::string written_bytes() { return g_headless.written; }
std::string error_bytes() { return g_headless.errors; }
void set_stdin(const std::string& bytes) { g_headless.input = bytes; }
void on_shell(std::function<void(const std::string& program, const std::string& host_dir)> hook) {
  g_headless.shell = std::move(hook);
}

// The status stays in force for later escapes until it is set again or install() resets it to 0.
void set_shell_status(int status) { g_headless.shell_status = status; }

}  // namespace platform::headless
