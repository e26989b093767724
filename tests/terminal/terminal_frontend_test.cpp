// The terminal front end in a pseudo-terminal: the ambiguous-width question
// and ZORVA_GLYPHS, keys into the DOS keyboard (ESC alone included), the
// redraw after a resize, the shell escape, the beep and title, and the
// restore of the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "terminal/dos_keyboard.h"
#include "terminal/frontend.h"
#include "terminal/machine.h"
#include "terminal/terminal.h"
#include "terminal/text_vram.h"

namespace {

using platform::FrontendOps;

class TerminalFrontend : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size = {25, 80, 0, 0};
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    unsetenv("ZORVA_GLYPHS");
    platform::reset_keyboard();
    platform::reset_console();
    platform::TextVram& v = platform::text_vram();
    for (int i = 0; i < platform::kVramCells; ++i) {
      v.code[0][i] = ' ';
      v.attr[0][i] = 0xE1;
    }
  }

  void TearDown() override {
    if (t_) t_->shutdown();
    platform::set_frontend(nullptr);
    unsetenv("ZORVA_GLYPHS");
    close(slave_);
    close(master_);
  }

  FrontendOps* start() {
    t_ = platform::create_terminal_frontend_on(slave_, slave_, "xterm-256color");
    if (t_) platform::set_frontend(t_);
    return t_;
  }

  // What the front end has written so far.
  std::string output() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
  }

  void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  // Polls as a program waiting for a key does, until a byte is waiting (or
  // a few seconds of idle waits have passed).
  bool wait_for_byte() {
    for (int i = 0; i < 10; ++i) {
      if (platform::dos_input_status()) return true;
    }
    return false;
  }

  std::string queued() {
    std::string out;
    while (platform::dos_input_status_peek()) out += static_cast<char>(platform::dos_read_byte());
    return out;
  }

  tcflag_t local_flags() {
    termios t;
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }

  int master_ = -1, slave_ = -1;
  FrontendOps* t_ = nullptr;
};

TEST_F(TerminalFrontend, TheTerminalsAnswerOrZorvaGlyphsChooseTheGlyphs) {
  struct Case {
    const char* setting;  // ZORVA_GLYPHS, or null
    const char* answer;   // what the terminal answers to the position query
    bool asks;
    const char* arrow;    // how the one-cell arrow 0x1C is drawn
  } cases[] = {
      {nullptr, "\x1b[2;2R", true, "→"},   // narrow
      {nullptr, "\x1b[2;3R", true, "￫"},  // wide: the narrow stand-in
      {nullptr, "", true, "→"},            // no answer: narrow
      {"narrow", "", false, "→"},
      {"wide", "", false, "￫"},
      {"ascii", "\x1b[2;2R", true, ">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : c.answer);
    if (c.setting) setenv("ZORVA_GLYPHS", c.setting, 1);
    type(c.answer);
    ASSERT_TRUE(start());
    std::string sent = output();
    EXPECT_EQ(sent.find("\x1b[6n") != std::string::npos, c.asks);
    platform::text_vram().code[0][0] = 0x1C;
    t_->present();
    EXPECT_NE(output().find(c.arrow), std::string::npos);
    platform::text_vram().code[0][0] = ' ';
    t_->shutdown();
    unsetenv("ZORVA_GLYPHS");
    tcflush(slave_, TCIFLUSH);
  }
}

TEST_F(TerminalFrontend, KeysTypedDuringTheQuestionAreKept) {
  type("a\x1b[2;2R");
  ASSERT_TRUE(start());
  EXPECT_EQ(queued(), "a");
}

TEST_F(TerminalFrontend, KeysArriveInTheKeyboard) {
  setenv("ZORVA_GLYPHS", "narrow", 1);
  ASSERT_TRUE(start());
  type("\x1bOP");  // F1: the DOS table types ESC S
  ASSERT_TRUE(wait_for_byte());
  EXPECT_EQ(queued(), "\x1bS");
  type("漢\x7f");
  ASSERT_TRUE(wait_for_byte());
  EXPECT_EQ(queued(), "\x8a\xbf\x08");
  type("\x1b");  // ESC alone: delivered once its time is up
  ASSERT_TRUE(wait_for_byte());
  EXPECT_EQ(queued(), "\x1b");
  type("\x1b[99~q");  // an unknown sequence is swallowed whole
  ASSERT_TRUE(wait_for_byte());
  EXPECT_EQ(queued(), "q");
}

// F12 shows the key map over the page without touching it; the key after
// it closes the map and is not typed, and what the page holds shows again.
TEST_F(TerminalFrontend, F12ShowsTheKeyMapAndTheNextKeyOnlyClosesIt) {
  setenv("ZORVA_GLYPHS", "narrow", 1);
  platform::TextVram& v = platform::text_vram();
  v.code[0][12 * 80 + 40] = 'Q';  // under the map's table
  ASSERT_TRUE(start());
  t_->present();
  ASSERT_NE(output().find('Q'), std::string::npos);
  type("\x1b[24~");
  t_->pump_input(1000);
  t_->present();
  std::string shown = output();
  EXPECT_NE(shown.find("キー一覧"), std::string::npos);
  EXPECT_NE(shown.find("PageDown"), std::string::npos);
  EXPECT_EQ(shown.find('Q'), std::string::npos);
  EXPECT_EQ(shown.find("\x1b[?25h"), std::string::npos);  // the cursor stays hidden over it
  EXPECT_EQ(v.code[0][12 * 80 + 40], 'Q');
  EXPECT_EQ(queued(), "");
  type("a");
  t_->pump_input(1000);
  t_->present();
  EXPECT_NE(output().find('Q'), std::string::npos);
  EXPECT_EQ(queued(), "");
  type("b\x1b[24~\x1b[24~c");  // F12 twice: open and closed again
  t_->pump_input(1000);
  EXPECT_EQ(queued(), "bc");
}

TEST_F(TerminalFrontend, ResizeRedrawsAndSaysWhenTooSmall) {
  setenv("ZORVA_GLYPHS", "narrow", 1);
  ASSERT_TRUE(start());
  t_->present();
  output();
  winsize small = {20, 60, 0, 0};
  ioctl(master_, TIOCSWINSZ, &small);
  kill(getpid(), SIGWINCH);  // the pty's foreground group is not ours
  t_->pump_input(1000);
  t_->present();
  EXPECT_NE(output().find("ZORVA needs 80x25; this terminal is 60x20"), std::string::npos);
}

TEST_F(TerminalFrontend, ShellEscapeHandsTheTerminalOverAndTakesItBack) {
  setenv("ZORVA_GLYPHS", "narrow", 1);
  ASSERT_TRUE(start());
  t_->present();
  output();
  EXPECT_EQ(t_->run_shell("true", "/"), 0);
  std::string sent = output();
  size_t left = sent.find("\x1b[?1049l");   // out of the alternate screen
  size_t back = sent.find("\x1b[?1049h");   // and into it again
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(left, back);
  EXPECT_EQ(local_flags() & ICANON, 0u);  // raw again
  EXPECT_EQ(t_->run_shell("false", "/"), 1);
  EXPECT_EQ(t_->run_shell("/nonexistent/shell", "/"), 127);
}

TEST_F(TerminalFrontend, BeepAndTitle) {
  setenv("ZORVA_GLYPHS", "narrow", 1);
  ASSERT_TRUE(start());
  output();
  t_->beep();
  EXPECT_EQ(output(), "\a");
  t_->set_title("メニュー");
  EXPECT_EQ(output(), "\x1b]2;メニュー\a");
}

TEST_F(TerminalFrontend, ShutdownPutsTheTerminalBackOnce) {
  tcflag_t before = local_flags();
  setenv("ZORVA_GLYPHS", "narrow", 1);
  ASSERT_TRUE(start());
  EXPECT_EQ(local_flags() & (ICANON | ECHO), 0u);
  output();
  t_->shutdown();
  EXPECT_EQ(local_flags(), before);
  std::string sent = output();
  EXPECT_NE(sent.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[?25h"), std::string::npos);
  t_->shutdown();
  EXPECT_EQ(output(), "");
}

TEST_F(TerminalFrontend, RefusesWhatIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::create_terminal_frontend_on(fds[0], fds[1], "xterm-256color"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "this program needs a terminal\n");
  // An unknown terminal type is said to be that, and nothing else.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::create_terminal_frontend_on(slave_, slave_, "no-such-terminal"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "the terminal type \"no-such-terminal\" is unknown (no terminfo entry of that name; see TERM)\n");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
