// The fixture of the editor tests: a fresh headless machine (the ui
// fixture), the command editor's lines and window, and a scenario of steps
// that run one by one each time the editor waits with no key left, so that
// a test can look at the screen between keys and press ESC on its own (the
// key reader takes ESC and a byte that follows at once for one key).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace editor_test {

// The command editor's window and sizes.
inline constexpr int kWidth = 126;
inline constexpr int kLines = 50;
inline constexpr int kLeft = 7, kTop = 8, kRight = 72, kBottom = 20;
inline constexpr int kMaxSize = 496;
inline constexpr uint8_t kColour = 0x41;  // red

// The arguments of run_text_editor besides the lines; the command editor's
// by default.
struct Config {
  int width = kWidth;
  int lines = kLines;
  int left = kLeft, top = kTop, right = kRight, bottom = kBottom;
  uint8_t colour = kColour;
  int16_t exit_key = 'Z';
  int max_size = kMaxSize;
};

// Fifty lines of 127 bytes, as the command editor holds them.
struct Lines {
  char text[kLines][kWidth + 1] = {};
  char* ptr[kLines];
  Lines() {
    for (int i = 0; i < kLines; ++i) ptr[i] = text[i];
  }
  explicit Lines(const std::vector<std::string>& first) : Lines() { set(first); }
  void set(const std::vector<std::string>& first);
  std::vector<std::string> filled() const;  // up to the last non-empty line
};

// The key script of the ui tests, with <RU> and <RD> for ROLL UP and ROLL
// DOWN.
void keys(const std::string& script);

class EditorTest : public test::UiTest {
 protected:
  // Steps run in order, each when the editor waits with no key left; a
  // string step is a key script.
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void then(const std::string& script) {
    steps_.push_back([script] { keys(script); });
  }
  // Runs the command editor on lines with the steps (the first step runs at
  // the first wait); fails the test if steps are left over.
  int run(char* const* lines, const Config& config = Config{});
  int run(Lines& lines, const Config& config = Config{}) { return run(lines.ptr, config); }
  // The editor's window as text.
  static std::string window_picture();

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace editor_test
