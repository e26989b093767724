// The input and confirmation boxes: their geometry as pictures, the keys
// they react to, their refusals and that they give the screen back.
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_console.h"
#include "terminal/headless.h"
#include "terminal/text_vram.h"
#include "tests/support/key_map_rows.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/window.h"

namespace {

using namespace ui;
using test::keys;
using test::picture;
namespace headless = platform::headless;

// Takes the codes of all visible cells followed by their attributes as one list, so a single
// comparison before and after a box proves that both text and colours came back.
std::vector<uint16_t> screen_words() {
  const platform::TextVram& v = platform::text_vram();
  std::vector<uint16_t> words(v.code[0], v.code[0] + platform::kVisibleCells);
  words.insert(words.end(), v.attr[0], v.attr[0] + platform::kVisibleCells);
  return words;
}

class Dialogs : public test::UiTest {};

TEST_F(Dialogs, ConfirmBoxWithTwoLines) {
  // The null pointer ends the list of lines.
  const char* lines[] = {"ファイルが既に存在します"_sj, "上書してよろしいですか"_sj, nullptr};
  auto before = screen_words();
  std::string shown;
  // f10 is sent only when the keys queued below are used up. The box is still open at that moment,
  // which shows that Return, y, cursor-up and f2 did not answer it.
  when_waiting([&] {
    shown = picture(9, 4, 38, 10);
    keys("<F10>");
  });
  keys("<RET>y<U><F2>");  // ignored
  EXPECT_EQ(confirm_box(2, 10, 5, 0xA1, "", lines), 1);
  // The longer line has 24 bytes; with a blank and a frame column on each side the box is 28 wide,
  // columns 10-37. The picture takes one column and row more all round, so drawing outside the
  // frame would show.
  EXPECT_EQ(shown,
            "eeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
            "f╭──────────────────────────╮f\n"
            "g│ ファイルが既に存在します │g\n"
            "h│ 上書してよろしいですか   │h\n"
            "i│ F1  実行       F10  中断 │i\n"
            "j╰──────────────────────────╯j\n"
            "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\n");
  EXPECT_EQ(screen_words(), before);
  EXPECT_FALSE(platform::console_state().cursor_visible);
  // The one beep comes with the box itself; the ignored keys make no sound.
  EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(Dialogs, ConfirmBoxButtonAttributes) {
  const char* lines[] = {"line", nullptr};
  uint8_t attrs[30] = {};
  when_waiting([&] {
    // Row 7 holds the buttons: the frame is in row 5 and the single line in row 6. Index 0 of
    // attrs is column 10, so index 23 is the right frame at column 33.
    for (int c = 0; c < 30; ++c) attrs[c] = headless::attribute_at(10 + c, 7);
    keys("<F1>");
  });
  EXPECT_EQ(confirm_box(2, 10, 5, 0xA1, nullptr, lines), 0);
  // One short line: the least width, 20; the box spans columns 10-33.
  EXPECT_EQ(attrs[0], 0xA1);                            // the frame
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(attrs[c], 0xA5) << c;   // " F1 "
  for (int c = 5; c <= 10; ++c) EXPECT_EQ(attrs[c], 0xE5) << c;  // " 実行 "
  for (int c = 12; c <= 16; ++c) EXPECT_EQ(attrs[c], 0xA5) << c;  // " F10 " ends at column 32
  for (int c = 17; c <= 22; ++c) EXPECT_EQ(attrs[c], 0xE5) << c;
  EXPECT_EQ(attrs[23], 0xA1);
}

// The right edge is the left one plus the widest text plus 3, with 20 as the least width: 10 + 20
// + 3 = 33, and the title's 27 bytes give 40. A framed box ends two rows below its top plus one
// for each line, 5 + 1 + 2 = 8. Type 0 has no frame and needs one row less, types 3 and 7 need one
// more. The list of five lines has no closing null, so reading has to stop at the fourth.
TEST_F(Dialogs, ConfirmBoxSizes) {
  struct Case {
    int type;
    const char* title;
    std::vector<const char*> lines;
    int right, bottom;  // of the window while it is shown
  } cases[] = {
      {2, "", {"short", nullptr}, 33, 8},
      {2, "a title of twenty-six bytes", {"x", nullptr}, 40, 8},
      {2, "", {"1", "2", "3", "4", "5"}, 33, 11},  // four lines at most
      {0, "", {"x", "y", nullptr}, 33, 8},
      {3, "", {"x", nullptr}, 33, 9},
      {7, "", {"x", nullptr}, 33, 9},  // title bar: like 3
      {'*', "", {"x", nullptr}, 33, 8},
  };
  for (const auto& c : cases) {
    Rect frame{};
    when_waiting([&] {
      // The frame is read while the box waits, because the window is closed by the time
      // confirm_box() returns. With no other window open the box has number 0.
      frame = find_window(0)->frame;
      keys("<F1>");
    });
    EXPECT_EQ(confirm_box(c.type, 10, 5, 0xA1, c.title, c.lines.data()), 0) << c.type;
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.right, c.right) << c.type << " " << c.title;
    EXPECT_EQ(frame.bottom, c.bottom) << c.type << " " << c.title;
  }
}

// The failure codes of opening the window come back unchanged in place of an answer, and without a
// beep. The positions are tried first, while the window table still has room.
TEST_F(Dialogs, ConfirmBoxPassesWindowFailures) {
  const char* lines[] = {"x", nullptr};
  EXPECT_EQ(confirm_box(2, 60, 5, 0xA1, "", lines), kBadPosition);  // right would be 83
  EXPECT_EQ(confirm_box(-1, 10, 5, 0xA1, "", lines), kBadPosition);
  for (int i = 0; i < kWindowCount; ++i) win_open(0, 0, 0, 3, 3, 0xE1, "");
  EXPECT_EQ(confirm_box(2, 10, 5, 0xA1, "", lines), kAllWindowsInUse);
  EXPECT_EQ(headless::beep_count(), 0);
}

// The right edge is column + width + 1 and must not pass 79. Downwards, type 0 takes two rows
// below its top, so row 23 would reach 25, past the last row 24; types 3 and 9 take three and fail
// from row 22 already. The buffer must stay untouched by a refusal.
TEST_F(Dialogs, InputBoxRefusesWhatDoesNotFit) {
  struct Case {
    int type, col, row, width;
  } cases[] = {
      {0, 50, 5, 30},  // 50 + 31 > 79
      {0, -1, 5, 10}, {0, 80, 5, 0}, {0, 10, -1, 10}, {0, 10, 23, 10},
      {3, 10, 22, 10},  // three rows below the top
      {9, 10, 22, 10}, {-1, 10, 5, 10},
  };
  char buffer[80] = "keep";
  for (const auto& c : cases) {
    EXPECT_EQ(input_box(c.type, c.col, c.row, 30, c.width, buffer, "", 0xA5, nullptr), kBoxDoesNotFit)
        << c.type << " " << c.col << "," << c.row;
  }
  EXPECT_STREQ(buffer, "keep");
  for (int i = 0; i < kWindowCount; ++i) win_open(0, 0, 0, 3, 3, 0xE1, "");
  EXPECT_EQ(input_box(0, 10, 5, 30, 10, buffer, "", 0xA5, nullptr), kAllWindowsInUse);
}

TEST_F(Dialogs, InputBoxPicture) {
  char buffer[80] = "old.txt";
  auto before = screen_words();
  std::string shown;
  when_waiting([&] {
    shown = picture(9, 4, 42, 8);
    keys("<RET>");
  });
  // These keys are used up before the hook takes its picture. They go in before the old text
  // because the cursor starts at 0, and the counter shows 02, the cursor's position.
  keys("a:");
  EXPECT_EQ(input_box(0, 10, 5, 63, 30, buffer, "保存ファイル名"_sj, 0xA5, nullptr), 0);
  EXPECT_EQ(shown,
            "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
            "f         保存ファイル名    02   f\n"
            "g a:old.txt                      g\n"
            "h                                h\n"
            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii\n");
  EXPECT_STREQ(buffer, "a:old.txt");
  EXPECT_EQ(screen_words(), before);
}

// Keys the box has no use for start the field again from the caller's text: "zz" is gone after f1
// and Return stores "old". The last two rows belong together: INS makes a replace o, giving "ald",
// yet the next box inserts again and gives "bold", so the mode does not outlive a box.
TEST_F(Dialogs, InputBoxKeys) {
  struct Case {
    const char* what;
    const char* script;
    int result;
    const char* stored;
    int beeps;
  } cases[] = {
      {"ESC after typing", "new<ESC>", -1, "old", 0},
      {"Return on an empty field beeps and asks again", "<U><RET>x<RET>", 0, "x", 1},
      {"other keys restart the field", "zz<F1><R><CLR><TAB><RET>", 0, "old", 0},
      {"INS is the box's own", "<INS>a<RET>", 0, "ald", 0},
      {"insert again in the next box", "b<RET>", 0, "bold", 0},
  };
  for (const auto& c : cases) {
    reset();
    char buffer[80] = "old";
    keys(c.script);
    EXPECT_EQ(input_box(0, 10, 5, 63, 30, buffer, "", 0xA5, nullptr), c.result) << c.what;
    EXPECT_STREQ(buffer, c.stored) << c.what;
    EXPECT_EQ(headless::beep_count(), c.beeps) << c.what;
    // Each ending, ESC included, has to close the box's window.
    EXPECT_EQ(window_table().open_count, 0) << c.what;
  }
}

// A maximum of 200 is asked for, but only 79 of the 100 typed bytes are kept.
TEST_F(Dialogs, InputBoxTextIsAtMost79Bytes) {
  char buffer[300] = {};
  keys(std::string(100, 'x') + "<RET>");
  EXPECT_EQ(input_box(0, 0, 5, 200, 30, buffer, "", 0xA5, nullptr), 0);
  EXPECT_EQ(std::strlen(buffer), 79u);
  // A longer text comes in cut between characters: a kanji across byte 79
  // is left out whole, never stored back as its first half.
  reset();
  std::string old = std::string(78, 'A') + "漢"_sj;
  // The terminator is copied too, because the buffer still holds the 79 bytes of the first half.
  // The new text is 80 bytes long.
  std::memcpy(buffer, old.c_str(), old.size() + 1);
  keys("<RET>");
  EXPECT_EQ(input_box(0, 0, 5, 200, 30, buffer, "", 0xA5, nullptr), 0);
  EXPECT_EQ(std::string(buffer), std::string(78, 'A'));
}

// Both pictures cover six rows. The box of type 9 has a title bar and uses four of them, the one
// drawn with # uses three, and the rest is background.
TEST_F(Dialogs, InputBoxOtherFrameTypes) {
  struct Case {
    int type;
    const char* picture;  // columns 9-22 of rows 4-9
  } cases[] = {
      {9,
       "eeeeeeeeeeeeee\n"
       "f+----------+f\n"
       "g|      00  |g\n"  // the counter in the title bar
       "h|ab        |h\n"
       "i+----------+i\n"
       "jjjjjjjjjjjjjj\n"},
      {'#',
       "eeeeeeeeeeeeee\n"
       "f#######00###f\n"
       "g#ab        #g\n"
       "h############h\n"
       "iiiiiiiiiiiiii\n"
       "jjjjjjjjjjjjjj\n"},
  };
  for (const auto& c : cases) {
    char buffer[80] = "ab";
    std::string shown;
    when_waiting([&] {
      shown = picture(9, 4, 22, 9);
      keys("<ESC>");
    });
    EXPECT_EQ(input_box(c.type, 10, 5, 20, 10, buffer, "", 0xA5, nullptr), -1);
    EXPECT_EQ(shown, c.picture) << c.type;
  }
}

// A global, because the idle routine is a plain function and has nowhere else to keep its count.
int g_idle_calls = 0;
int idle_then_escape() {
  // Nothing is queued for this box, so the routine has to send the ESC that ends it. The count
  // stops at 2, as the routine is not called again once that key is waiting.
  if (++g_idle_calls == 2) headless::press_escape();
  return 0;
}

TEST_F(Dialogs, InputBoxRunsTheIdleRoutine) {
  char buffer[80] = "";
  g_idle_calls = 0;
  EXPECT_EQ(input_box(0, 10, 5, 63, 30, buffer, "", 0xA5, idle_then_escape), -1);
  EXPECT_EQ(g_idle_calls, 2);
}

// While a box waits, the key map says what its keys do, under the box's
// title (or, without one, its first line); the input box adds its field's
// editing keys.
TEST_F(Dialogs, TheKeyMapOfEachBox) {
  std::string title;
  std::vector<std::string> rows;
  auto look = [&](const char* then_keys) {
    // then_keys is copied into the hook, which runs after look() has returned; title and rows
    // belong to the test and can be held by reference.
    when_waiting([&, then_keys] {
      title = test::key_map_title();
      rows = test::key_map_rows();
      keys(then_keys);
    });
  };
  const char* lines[] = {"ファイル名を確認してください"_sj, nullptr};
  look("<F10>");
  EXPECT_EQ(confirm_box(2, 10, 5, 0xA1, "", lines), 1);
  // The box was given an empty title, so its first line stands in for it.
  EXPECT_EQ(title, "ファイル名を確認してください");
  EXPECT_EQ(rows, (std::vector<std::string>{"F1 | f1 | 実行", "F10 | f10 | 中断"}));
  char buffer[64] = "A.TXT";
  look("<ESC>");
  EXPECT_EQ(input_box(0, 10, 5, 63, 30, buffer, "保存ファイル名"_sj, 0xA5, nullptr), -1);
  EXPECT_EQ(title, "保存ファイル名");
  // Stops the test before rows[0] and rows[1] are read from a list that is too short.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "Enter | RETURN | 確定（空のままでは働かない）");
  EXPECT_EQ(rows[1], "Esc | ESC | 中断");
  // Only the presence of this row is checked, so the field's editing keys may change their order.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "↑ | ↑ | 入力欄を空にする"), rows.end());
  EXPECT_EQ(test::key_map_title(), "キーの対応");  // nothing waits now
}

}  // namespace
