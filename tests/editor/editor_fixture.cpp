// The scenario runner and the lines of the editor tests.
#include "tests/editor/editor_fixture.h"

#include <cstring>

#include "editor/text_editor.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"

namespace editor_test {

// Rewrites as many lines as first has entries. Later lines keep the text they had, and entries
// past kLines are dropped.
void Lines::set(const std::vector<std::string>& first) {
  for (size_t i = 0; i < first.size() && i < kLines; ++i) {
    std::memset(text[i], 0, sizeof text[i]);
    // At most 126 of a line's 127 bytes are copied, so the zero in the last byte stays as the
    // terminator even when a longer string is cut.
    std::memcpy(text[i], first[i].data(), first[i].size() < kWidth ? first[i].size() : kWidth);
  }
}

std::vector<std::string> Lines::filled() const {
  std::vector<std::string> out;
  // Each line is read up to its NUL, so a line without one must not be handed to this method.
  for (int i = 0; i < kLines; ++i) out.emplace_back(text[i]);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void keys(const std::string& script) {
  size_t from = 0;
  for (;;) {
    size_t up = script.find("<RU>", from);
    size_t down = script.find("<RD>", from);
    // npos is the largest size_t, so the smaller position is the nearer marker; it is npos itself
    // when neither marker is left.
    size_t at = up < down ? up : down;
    if (at == std::string::npos) break;
    test::keys(script.substr(from, at - from));
    platform::headless::press(at == up ? platform::PcKey::RollUp : platform::PcKey::RollDown);
    // Both markers are four characters long.
    from = at + 4;
  }
  test::keys(script.substr(from));
}

int EditorTest::run(char* const* lines, const Config& c) {
  size_t next = 0;
  bool polled_empty = false;
  // A step runs at the second poll in a row that finds nothing: a single
  // one may be the key reader looking for the byte after an ESC.
  platform::headless::on_idle([this, &next, &polled_empty] {
    if (platform::dos_input_status_peek() || next >= steps_.size()) return;
    if (!polled_empty) {
      polled_empty = true;
      return;
    }
    polled_empty = false;
    // The index moves on before the step runs, so a poll made from inside a step cannot start the
    // same step again.
    steps_[next++]();
  });
  int result = editor::run_text_editor({.width = c.width,
                                        .line_count = c.lines,
                                        .left = c.left,
                                        .top = c.top,
                                        .right = c.right,
                                        .bottom = c.bottom,
                                        .attr = c.colour,
                                        .title = "　　　　　　コマンド・エディタ"_sj,
                                        .exit_key = c.exit_key,
                                        .max_size = c.max_size,
                                        .help = "ESC：中断　F1：ﾌｧｨﾙ　F7：削除　F8：保存　F9：複写　F10：終了"_sj},
                                       lines);
  // The hook holds references to next and polled_empty, which end with this call, so it has to be
  // removed before the return.
  platform::headless::on_idle(nullptr);
  EXPECT_EQ(next, steps_.size()) << "steps left over";
  // Emptied so that a test can queue new steps and run the editor a second time.
  steps_.clear();
  return result;
}

std::string EditorTest::window_picture() { return test::picture(kLeft, kTop, kRight, kBottom); }

}  // namespace editor_test
