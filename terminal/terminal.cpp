// The terminal front end: takes the terminal (raw mode, the alternate
// screen, keypad keys), finds out how it draws glyphs of ambiguous width,
// shows the VRAM through the presenter, turns what the keyboard sends into
// PC-98 keys through the key parser, and hands the terminal to the shell
// escape and back. Every way out puts the terminal back through
// tty::restore(): the attributes off, the cursor shown, the screen cleared
// in the terminal's own colours (which is what stays where there is no
// alternate screen: GNU screen's default, the Linux console, a vt100), the
// user's window title taken back from the title stack, and the alternate
// screen left.
//
// The window title: where the terminal takes OSC titles, the user's title
// is pushed on the terminal's title stack (XTWINOPS 22) when the program
// takes the terminal and popped (23) when it gives it back; terminals
// without the stack ignore both.
//
// ZORVA_GLYPHS=narrow|wide|ascii forces the glyph style: narrow or wide
// for terminals that draw ambiguous-width glyphs one or two columns wide,
// ascii for line graphics made of - | + (the width of two-cell characters
// is then still asked of the terminal). Without it the terminal is asked:
// "─" is written after a carriage return and the cursor position read back
// (ESC [ 6 n); no answer within kProbeTimeoutMs counts as narrow.
//
// F12 shows the key map of the program's current mode over the screen
// (key_map_overlay.h); the next key closes it and goes nowhere else, and
// the page shows again as it is.
//
// Job control, as in other full-screen programs: Ctrl-Z (which raw mode
// passes as a byte) and a SIGTSTP from outside put the terminal back as it
// was and stop the process; when it goes on (SIGCONT, the shell's fg) the
// program takes the terminal again and draws the whole screen anew. The
// programs never see Ctrl-Z; CLR stays on Shift+Home.
#include "terminal/terminal.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "terminal/child_process.h"
#include "terminal/dos_console.h"
#include "terminal/dos_keyboard.h"
#include "terminal/key_map_overlay.h"
#include "terminal/key_parser.h"
#include "terminal/presenter.h"
#include "terminal/term_caps.h"
#include "terminal/text_vram.h"
#include "terminal/tty.h"

namespace platform {

namespace {

constexpr int kProbeTimeoutMs = 300;
constexpr int kProbeRow = 1;  // not the first row: ESC [ 1 ; 2 R would read as Shift+F3
constexpr size_t kMaxTitle = 200;
constexpr char kPushTitle[] = "\x1b[22;0t";
constexpr char kPopTitle[] = "\x1b[23;0t";
constexpr uint8_t kSuspendByte = 0x1A;  // Ctrl-Z

// Set when the process goes on after a stop: the terminal is to be taken
// again and the screen drawn anew.
volatile sig_atomic_t g_resumed = 0;

void install_stop_handlers();

// SIGTSTP: the terminal back as it was, then the stop itself (the default
// action, with the signal let through), and the handler again once the
// process goes on. Only async-signal-safe calls.
void on_stop(int) {
  int saved = errno;
  tty::restore();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  install_stop_handlers();
  g_resumed = 1;
  errno = saved;
}

// SIGCONT after a stop that could not be caught (SIGSTOP): the shell may
// have drawn over the screen and changed the terminal's modes.
void on_continue(int) { g_resumed = 1; }

void install_stop_handlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_stop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
}

int64_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Terminals whose own parser would print an OSC title string.
bool takes_osc_title(const std::string& term) {
  for (const char* p : {"linux", "vt", "dumb", "cons"}) {
    if (term.compare(0, std::strlen(p), p) == 0) return false;
  }
  return true;
}

class TerminalFrontend : public FrontendOps {
 public:
  bool start(int in_fd, int out_fd, const char* term);
  void present() override;
  void pump_input(int max_ms) override;
  void beep() override;
  void set_title(const char* utf8) override;
  int run_shell(const char* program, const char* host_dir) override;
  void shutdown() override { tty::restore(); }

 private:
  void enter_screen();
  void take_again();
  void resume_if_stopped();
  void deliver();
  void take(const KeyEvent& e);
  GlyphStyle choose_style();
  bool probe_ambiguous_wide();
  void window_size(int* columns, int* rows);
  bool uses_title_stack() const;
  [[noreturn]] void hang_up();

  TermCaps caps_;
  std::unique_ptr<Presenter> presenter_;
  KeyParser parser_;
  std::vector<KeyEvent> events_;
  std::string out_;
  std::string title_;     // the last title set, sent again after the shell
  bool key_map_shown_ = false;
  ScreenPage key_map_page_;  // page 0 with the key map over it
  int64_t clock_ms_ = 0;  // when the parser last learnt the time
};

bool TerminalFrontend::start(int in_fd, int out_fd, const char* term) {
  if (!term || !*term) term = "dumb";
  if (!::isatty(out_fd) || !tty::open(in_fd, out_fd)) {
    std::fprintf(stderr, "this program needs a terminal\n");
    return false;
  }
  if (!load_term_caps(term, out_fd, &caps_)) {
    std::fprintf(stderr, "the terminal type \"%s\" is unknown (no terminfo entry of that name; see TERM)\n", term);
    return false;
  }
  if (caps_.cup.empty()) {
    std::fprintf(stderr, "ZORVA cannot address the cursor of the terminal type \"%s\"\n", term);
    return false;
  }
  std::string leave = "\x18";  // CAN: ends any sequence that a signal cut short
  for (const std::string* c : {&caps_.sgr0, &caps_.cnorm, &caps_.rmkx, &caps_.clear}) append_cap(leave, *c);
  if (uses_title_stack()) leave += kPopTitle;
  append_cap(leave, caps_.rmcup);
  tty::set_restore_sequence(leave);
  parser_ = KeyParser(caps_.keys);
  enter_screen();
  GlyphStyle style = choose_style();
  int columns, rows;
  window_size(&columns, &rows);
  presenter_ = std::make_unique<Presenter>(caps_, style, columns, rows);
  clock_ms_ = now_ms();
  g_resumed = 0;
  install_stop_handlers();
  return true;
}

// After the shell escape or a stop: raw mode and the alternate screen
// again, the title, and the whole screen drawn anew.
void TerminalFrontend::take_again() {
  enter_screen();
  if (!title_.empty()) set_title(title_.c_str());
  int columns, rows;
  window_size(&columns, &rows);
  presenter_->resize(columns, rows);
  present();
}

void TerminalFrontend::resume_if_stopped() {
  if (!g_resumed) return;
  g_resumed = 0;
  take_again();
}

// Raw mode, the alternate screen, keypad keys (smkx: the keys then send
// what terminfo says they do) and the user's title saved.
void TerminalFrontend::enter_screen() {
  tty::take();
  std::string s;
  append_cap(s, caps_.smcup);
  append_cap(s, caps_.smkx);
  if (uses_title_stack()) s += kPushTitle;
  tty::write_all(s);
}

// The terminals that take OSC titles (also those whose terminfo entry sets
// the title through its status line, which is OSC there too).
bool TerminalFrontend::uses_title_stack() const { return takes_osc_title(caps_.name); }

GlyphStyle TerminalFrontend::choose_style() {
  const char* setting = std::getenv("ZORVA_GLYPHS");
  std::string v = setting ? setting : "";
  GlyphStyle style;
  if (v == "narrow" || v == "wide") {
    style.ambiguous_wide = v == "wide";
    return style;
  }
  style.ascii_graphics = v == "ascii";
  style.ambiguous_wide = probe_ambiguous_wide();
  return style;
}

// Writes "─" at the start of a row and asks where the cursor went: column
// 2 (1-based) for a narrow terminal, 3 for a wide one. Keys typed
// meanwhile are kept.
bool TerminalFrontend::probe_ambiguous_wide() {
  int columns, rows;
  window_size(&columns, &rows);
  if (rows <= kProbeRow) return false;
  std::string q = cap_with(caps_.cup, kProbeRow, 0) + "\r\xE2\x94\x80\x1b[6n";
  tty::write_all(q);
  int64_t deadline = now_ms() + kProbeTimeoutMs;
  int column = 0;
  while (column == 0) {
    int64_t left = deadline - now_ms();
    if (left <= 0) break;
    uint8_t buf[64];
    bool resized;
    int n = tty::read_input(buf, sizeof buf, static_cast<int>(left), &resized);
    if (n < 0) break;
    events_.clear();
    parser_.feed(buf, static_cast<size_t>(n), events_);
    for (const auto& e : events_) {
      if (e.kind == KeyEvent::Kind::CursorReport && e.row == kProbeRow + 1) column = e.col;
    }
    deliver();
  }
  return column == 3;
}

void TerminalFrontend::window_size(int* columns, int* rows) {
  if (!tty::window_size(columns, rows)) {
    *columns = 80;
    *rows = 25;
  }
}

void TerminalFrontend::present() {
  if (g_resumed) {
    resume_if_stopped();  // which presents
    return;
  }
  out_.clear();
  const uint16_t* codes = text_vram().code[0];
  const uint16_t* attrs = text_vram().attr[0];
  ConsoleState console = console_state();
  if (key_map_shown_) {
    draw_key_map(key_map(), codes, attrs, &key_map_page_);
    codes = key_map_page_.code;
    attrs = key_map_page_.attr;
    console.cursor_visible = false;
  }
  presenter_->render(codes, attrs, console, out_);
  if (!out_.empty()) tty::write_all(out_);
}

// The parser's events into the DOS keyboard.
void TerminalFrontend::deliver() {
  for (const auto& e : events_) take(e);
}

// One event: a key into the DOS keyboard, F12 to the key map; while the
// key map is shown, the key that closes it.
void TerminalFrontend::take(const KeyEvent& e) {
  if (e.kind == KeyEvent::Kind::CursorReport) return;  // an answer, not a key
  if (key_map_shown_ || e.kind == KeyEvent::Kind::KeyMap) {
    key_map_shown_ = !key_map_shown_;
    return;
  }
  if (e.kind == KeyEvent::Kind::Byte && e.byte == kSuspendByte) {
    present();
    raise(SIGTSTP);  // on_stop: back when the process goes on
    resume_if_stopped();
    return;
  }
  switch (e.kind) {
    case KeyEvent::Kind::Key: type_key(e.key, e.shift); break;
    case KeyEvent::Kind::Byte: type_bytes(&e.byte, 1); break;
    case KeyEvent::Kind::Text: type_unicode(e.cp); break;
    case KeyEvent::Kind::CursorReport:
    case KeyEvent::Kind::KeyMap: break;
  }
}

// Waits for input, a resize, or the moment a pending ESC counts as typed
// alone, whichever comes first, but no longer than max_ms. Time passes for
// the parser only when no byte came: a sequence whose rest was already
// waiting is never cut.
void TerminalFrontend::pump_input(int max_ms) {
  int64_t start = now_ms();
  for (;;) {
    int wait = static_cast<int>(max_ms - (now_ms() - start));
    int flush = parser_.ms_until_flush();
    if (flush >= 0 && flush < wait) wait = flush;
    uint8_t buf[256];
    bool resized;
    int n = tty::read_input(buf, sizeof buf, wait, &resized);
    if (n < 0) hang_up();
    resume_if_stopped();
    int64_t now = now_ms();
    events_.clear();
    if (n > 0) parser_.feed(buf, static_cast<size_t>(n), events_);
    else parser_.elapse(static_cast<int>(now - clock_ms_), events_);
    clock_ms_ = now;
    deliver();
    if (resized) {
      int columns, rows;
      window_size(&columns, &rows);
      presenter_->resize(columns, rows);
    }
    if (n > 0 || resized || !events_.empty() || now - start >= max_ms) return;
  }
}

// The terminal went away: end as the hang-up signal ends the program.
void TerminalFrontend::hang_up() {
  tty::restore();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

void TerminalFrontend::beep() {
  std::string s;
  append_cap(s, caps_.bel.empty() ? std::string("\a") : caps_.bel);
  tty::write_all(s);
}

void TerminalFrontend::set_title(const char* utf8) {
  size_t n = strnlen(utf8, kMaxTitle);
  while (n > 0 && n == kMaxTitle && (static_cast<uint8_t>(utf8[n]) & 0xC0) == 0x80) --n;  // whole characters
  std::string text(utf8, n);
  title_ = text;
  std::string s;
  if (caps_.status_line && !caps_.tsl.empty()) {
    s = caps_.tsl + text + caps_.fsl;
  } else if (takes_osc_title(caps_.name)) {
    s = "\x1b]2;" + text + "\x07";
  }
  tty::write_all(s);
}

int TerminalFrontend::run_shell(const char* program, const char* host_dir) {
  key_map_shown_ = false;
  tty::restore();
  int status = run_interactive(program, host_dir);
  take_again();
  return status;
}

TerminalFrontend g_terminal;

}  // namespace

FrontendOps* create_terminal_frontend_on(int in_fd, int out_fd, const char* term) {
  return g_terminal.start(in_fd, out_fd, term) ? &g_terminal : nullptr;
}

FrontendOps* create_terminal_frontend() { return create_terminal_frontend_on(0, 1, std::getenv("TERM")); }

}  // namespace platform
