// The fixture of the ui tests: a fresh headless machine with the tool's key
// table and a lettered background, a way to look at the screen while an
// input waits, and no window left open afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "terminal/headless.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/screen_picture.h"
#include "ui/window.h"

namespace test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    allow_allocations();
    platform::headless::on_idle(nullptr);
    for (int i = 0; i < ui::kWindowCount; ++i) ui::win_close(i);
    screen::select_text_page(0);
  }
  static void reset() {
    platform::headless::install();
    screen::select_text_page(0);
    screen::set_key_table(screen::key_code_table());
    fill_background();
  }
  // Runs `then` the first time the program waits with no key left: the
  // moment to look at the screen in the middle of an input.
  void when_waiting(std::function<void()> then) {
    waited = false;
    platform::headless::on_idle([this, then] {
      if (waited) return;
      waited = true;
      then();
    });
  }
  bool waited = false;
};

}  // namespace test
