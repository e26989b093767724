// The menu tool's scrolling field: its keys as a table of cases, the
// double-byte rules, the sideways scroll and the counter as pictures, and
// the shared insert mode.
#include "tool/scroll_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"
#include "tool/zorve_state.h"

namespace {

using screen::KeyCode;
using test::keys;
using test::picture;
using tool::scroll_field;
namespace headless = platform::headless;

// A field on row 23 with its counter right after it, as the menu tool edits
// directories and commands there, and a field in the middle of the screen.
tool::ScrollFieldOptions row23(char* text, int maxlen, int width) {
  // The field starts in column 0 and one free column parts it from the counter: width 76 puts the
  // counter in columns 77-79, width 77 in 78-79. A maximum of three digits therefore needs a width
  // of 76 or less to stay on the row.
  return {.row = 23, .maxlen = maxlen, .width = width, .attr = 0xE5, .text = text, .counter_col = width + 1,
          .counter_row = 23};
}
tool::ScrollFieldOptions at_row5(char* text, int width) {
  // The counter sits at column 60, well clear of the field, so that pictures of columns 10-29 hold
  // nothing but the field's own cells.
  return {.col = 10, .row = 5, .maxlen = 80, .width = width, .attr = 0xE5, .text = text, .counter_col = 60,
          .counter_row = 5};
}

// insert_mode is one variable shared by every scroll_field() call, so this fixture sets it to
// insert before and after each test; otherwise a test that presses INS would change how the next
// one types.
class ScrollField : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    tool::insert_mode = 1;
  }
  void TearDown() override {
    tool::insert_mode = 1;
    UiTest::TearDown();
  }
  // Steps that run one by one, each at the second poll in a row that finds
  // no key (a single one may be the key reader looking for the byte after
  // an ESC).
  void steps(std::vector<std::function<void()>> list) {
    // The list is kept in a member because the steps run later, from the idle hook, when the call
    // to steps() has long returned. Both counters are cleared so that a second list starts at its
    // first step.
    list_ = std::move(list);
    next_ = 0;
    empty_ = 0;
    headless::on_idle([this] {
      // The order of the conditions matters: a waiting key returns before ++empty_ is evaluated,
      // so only polls that find nothing are counted, and the check against list_.size() keeps the
      // hook quiet once the steps are used up.
      if (platform::dos_input_status_peek() || ++empty_ < 2 || next_ >= list_.size()) return;
      // Cleared before the step runs, so the next step again has to wait for two empty polls and
      // the program can first use up the keys this one sends.
      empty_ = 0;
      list_[next_++]();
    });
  }

 private:
  std::vector<std::function<void()>> list_;
  size_t next_ = 0;
  int empty_ = 0;
};

// The letters repeat after 26, so letters(28) ends in "zab". Neighbouring bytes always differ,
// which lets a picture show by how many bytes a field has scrolled.
std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// One row: the text and mode the field starts with, the key script, then the code that ended the
// field, the caller's buffer afterwards and the number of beeps. In the table below the buffer
// changes only in rows that end with Return (0x0D); every other ending leaves the start text.
struct Case {
  const char* what;
  std::string start;
  int maxlen;
  int16_t insert;
  const char* script;
  KeyCode result;
  std::string stored;
  int beeps;
};

// Byte counts decide the kanji rows. "ab" with a maximum of 3 has one byte free, a kanji needs
// two, so it beeps and nothing is stored. "ab漢" is four bytes, and cutting it at 3 would split the
// kanji, so "ab" remains. Overwriting 漢 with A fills its second byte with a blank, which keeps 字
// whole. In "x<L>y" the cursor goes 0, 1, 0, so y lands before x.
TEST_F(ScrollField, Keys) {
  const Case cases[] = {
      {"Enter stores the text", "abc", 80, 1, "x<RET>", 0x0D, "xabc", 0},
      {"typed text is dropped by TAB", "abc", 80, 1, "x<TAB>", 0x09, "abc", 0},
      {"down ends", "abc", 80, 1, "x<DN>", 0x0A, "abc", 0},
      {"up ends", "abc", 80, 1, "x<U>", 0x0B, "abc", 0},
      {"ESC alone ends", "abc", 80, 1, "x<ESC>", 0x1B, "abc", 0},
      {"f1 ends with its letter", "abc", 80, 1, "x<F1>", 'S', "abc", 0},
      {"f6 ends with its letter", "abc", 80, 1, "<F6>", 'E', "abc", 0},
      {"f10 ends with its letter", "abc", 80, 1, "<F10>", 'Z', "abc", 0},
      {"left at 0 ends", "abc", 80, 1, "<L>", 0x08, "abc", 0},
      {"left after typing steps back", "abc", 80, 1, "x<L>y<RET>", 0x0D, "yxabc", 0},
      {"SHIFT+left goes to 0", "abc", 80, 1, "<R><R><SL>x<RET>", 0x0D, "xabc", 0},
      {"SHIFT+right goes to the end", "abc", 80, 1, "<SR>x<RET>", 0x0D, "abcx", 0},
      {"right at the end beeps", "ab", 80, 1, "<SR><R><RET>", 0x0D, "ab", 1},
      {"CLR empties", "abc", 80, 1, "<CLR>x<RET>", 0x0D, "x", 0},
      {"DEL at the cursor", "abc", 80, 1, "<DEL><RET>", 0x0D, "bc", 0},
      {"DEL at the end takes the last", "abc", 80, 1, "<SR><DEL><RET>", 0x0D, "ab", 0},
      {"DEL on an empty text beeps", "", 80, 1, "<DEL><RET>", 0x0D, "", 1},
      {"insert at the maximum beeps", "abc", 3, 1, "x<RET>", 0x0D, "abc", 1},
      {"overwrite at the maximum is dropped", "abc", 3, 0, "<SR>x<RET>", 0x0D, "abc", 0},
      {"overwrite replaces and grows", "abc", 80, 0, "<R><R>xyz<RET>", 0x0D, "abxyz", 0},
      {"maxlen 1: left ends", "a", 1, 1, "<L>", 0x08, "a", 0},
      {"maxlen 1: right ends", "a", 1, 1, "<R>", 0x0C, "a", 0},
      {"ROLL UP is ignored", "abc", 80, 1, "<1B>6x<RET>", 0x0D, "xabc", 0},
      {"HOME is typed", "abc", 80, 1, "<HOME>x<RET>", 0x0D, "\x1Exabc", 0},
      {"CTRL+A is typed", "abc", 80, 1, "<01>x<RET>", 0x0D, "\x01xabc", 0},
      {"control bytes overwrite too", "abc", 80, 0, "<R><02><1C><RET>", 0x0D, "a\x02\x1C", 0},
      {"a control byte at the maximum beeps", "abc", 3, 1, "<07><RET>", 0x0D, "abc", 1},
      {"a control byte after a first byte is its own byte", "", 80, 1, "<88><01>x<RET>", 0x0D, "\x88\x01x", 0},
      {"right over a kanji moves two bytes", "漢字"_sj, 80, 1, "<R>x<RET>", 0x0D, "漢x字"_sj, 0},
      {"left over a kanji", "漢字"_sj, 80, 1, "<SR><L>x<RET>", 0x0D, "漢x字"_sj, 0},
      {"DEL on a kanji takes both bytes", "漢字"_sj, 80, 1, "<DEL><RET>", 0x0D, "字"_sj, 0},
      {"DEL at the end after a kanji", "ab漢"_sj, 80, 1, "<SR><DEL><RET>", 0x0D, "ab", 0},
      {"a letter over a kanji leaves a blank", "漢字"_sj, 80, 0, "A<RET>", 0x0D, "A 字"_sj, 0},
      {"a kanji typed whole", "ab", 80, 1, "<SR>漢<RET>", 0x0D, "ab漢"_sj, 0},
      {"a kanji with room for one byte", "ab", 3, 1, "<SR>漢<RET>", 0x0D, "ab", 1},
      {"a kanji over the last byte", "abc", 3, 0, "<R><R>漢<RET>", 0x0D, "abc", 0},
      {"kanji filling the field (書 is 8F 91)", "", 6, 1, "漢字書<RET>", 0x0D, "漢字書"_sj, 0},
      {"a text longer than the maximum is cut", "ab漢"_sj, 3, 1, "<RET>", 0x0D, "ab", 0},
  };
  for (const Case& c : cases) {
    // Beeps are compared per row, so the machine has to start afresh for each one; the insert mode
    // is set after this so that the row's value is the one in force.
    reset();
    tool::insert_mode = c.insert;
    // The zero fill ends the text, because memcpy() below copies only the bytes of start and no
    // terminator.
    char buffer[600] = {};
    std::memcpy(buffer, c.start.data(), c.start.size());
    // Keys are queued before the call, since scroll_field() does not return until one of them ends
    // the field. A script without an ending key would leave it waiting.
    keys(c.script);
    tool::ScrollFieldOptions o = row23(buffer, c.maxlen, 20);
    o.counter_col = 78;
    EXPECT_EQ(scroll_field(o), c.result) << c.what;
    EXPECT_EQ(std::string(buffer), c.stored) << c.what;
    EXPECT_EQ(headless::beep_count(), c.beeps) << c.what;
  }
}

// The counter shows the cursor's position and not the length: with 42 bytes in the buffer it
// starts at 00 and reaches 042 only after SHIFT+right. Its width follows the maximum, two digits
// for 80 and three for 126 and 496.
TEST_F(ScrollField, CounterHasTheDigitsOfTheMaximum) {
  struct Counter {
    int maxlen;
    const char* script;
    const char* shown;
  } cases[] = {
      {80, "", "00"},
      {80, "abcdefg", "07"},
      {496, "", "000"},
      {496, "<SR>", "042"},
      {126, "abc", "003"},
  };
  for (const Counter& c : cases) {
    reset();
    char buffer[600] = {};
    std::memset(buffer, 'x', 42);
    std::string counter;
    keys(c.script);
    // The hook has to be set before scroll_field() is called. It runs when the script is used up,
    // reads the counter while the field is still open, and then sends the Return that ends it.
    when_waiting([&] {
      counter = picture(77, 23, 79, 23);
      keys("<RET>");
    });
    scroll_field(row23(buffer, c.maxlen, 76));
    // Three columns are read, so a counter of two digits is followed by the background letter of
    // row 23: "07" is expected as "07x".
    EXPECT_EQ(counter, std::string(c.shown) + std::string(3 - std::strlen(c.shown), 'x') + "\n") << c.script;
  }
}

TEST_F(ScrollField, CounterLeavesTheAttributesAlone) {
  char buffer[81] = "abc";
  // The two counter cells get a colour unlike the field's 0x81, so a counter that wrote attributes
  // along with its digits would be noticed.
  screen::set_attr_run(65, 2, 0xA5, 2);
  keys("<RET>");
  scroll_field({.col = 48,
                .row = 2,
                .maxlen = 80,
                .width = 16,
                .attr = 0x81,
                .text = buffer,
                .counter_col = 65,
                .counter_row = 2});
  EXPECT_EQ(picture(65, 2, 66, 2), "00\n");
  EXPECT_EQ(headless::attribute_at(65, 2), 0xA5);
  EXPECT_EQ(headless::attribute_at(66, 2), 0xA5);
}

// The cursor needs a cell of its own after the last byte, so 76 cells show 75 bytes, and 100 - 75
// = 25 is the first one. The expected row adds up to 80 columns: 75 bytes, the blank, one
// background column, a blank-free x, and the three digits.
TEST_F(ScrollField, ShiftRightShowsTheEndOfALongCommand) {
  char buffer[497] = {};
  std::string text = letters(100);
  std::memcpy(buffer, text.data(), text.size());
  std::string shown;
  keys("<SR>");
  when_waiting([&] {
    shown = picture(0, 23, 79, 23);
    keys("<RET>");
  });
  scroll_field(row23(buffer, 496, 76));
  // The first byte shown is byte 25; the cursor sits after the last byte,
  // in the field's last cell. Column 76 keeps the background.
  EXPECT_EQ(shown, text.substr(25) + " x100\n");
  EXPECT_EQ(headless::attribute_at(0, 23), 0xE5);
}

// After 22 letters the 20 cells hold bytes 3 to 21 and the cursor's blank. The 22 left keys then
// bring the cursor exactly to 0; one more would end the field with 0x08 and lose the typed text.
TEST_F(ScrollField, ScrollsWithTheCursorAndBackToTheStart) {
  char buffer[81] = {};
  std::string after_typing, after_left;
  keys(letters(22));
  steps({[&] {
           after_typing = picture(10, 5, 29, 5);
           for (int i = 0; i < 22; ++i) keys("<L>");
         },
         [&] {
           after_left = picture(10, 5, 29, 5);
           keys("<RET>");
         }});
  scroll_field(at_row5(buffer, 20));
  EXPECT_EQ(after_typing, letters(22).substr(3) + " \n");  // the cursor's cell after the last byte
  EXPECT_EQ(after_left, letters(20) + "\n");
  EXPECT_EQ(std::string(buffer), letters(22));
  EXPECT_EQ(headless::beep_count(), 0);
}

// TAB drops the typed xyz, and the field is drawn again from the caller's unchanged text at byte
// 0, although SHIFT+right had scrolled it to the end.
TEST_F(ScrollField, EndShowsTheCallersTextFromItsStart) {
  char buffer[81] = {};
  std::string text = letters(30);
  std::memcpy(buffer, text.data(), text.size());
  keys("<SR>xyz<TAB>");
  EXPECT_EQ(scroll_field(at_row5(buffer, 20)), 0x09);
  EXPECT_EQ(picture(10, 5, 29, 5), text.substr(0, 20) + "\n");
  EXPECT_EQ(std::string(buffer), text);
}

// The mode outlives the call: INS in the first field makes "xy" overwrite in the second, giving
// "xyc". The next INS turns insert back on, and z at position 0 gives "zxyc".
TEST_F(ScrollField, InsSwitchesEveryLaterInput) {
  char first[81] = "abc";
  keys("<INS><RET>");
  scroll_field(row23(first, 80, 77));
  EXPECT_EQ(tool::insert_mode, 0);
  char second[81] = "abc";
  keys("xy<RET>");
  scroll_field(row23(second, 80, 77));
  EXPECT_STREQ(second, "xyc");
  keys("<INS>z<RET>");
  scroll_field(row23(second, 80, 77));
  EXPECT_STREQ(second, "zxyc");
  EXPECT_EQ(tool::insert_mode, 1);
}

// "abc" fills three of the four cells and 漢 needs two, so the last cell stays blank instead of
// showing half a character. The f after it is background, which shows that nothing was drawn past
// the field.
TEST_F(ScrollField, KanjiCutByTheRightEdgeIsNotDrawn) {
  char buffer[81] = {};
  std::string text = std::string("abc") + "漢字"_sj;
  std::memcpy(buffer, text.data(), text.size());
  keys("<RET>");
  scroll_field(at_row5(buffer, 4));
  EXPECT_EQ(picture(10, 5, 14, 5), "abc f\n");
}

TEST_F(ScrollField, IdleRoutineRunsWhileNoKeyIsWaiting) {
  // Static, so that the idle lambda can count without capturing anything; it is set to 0
  // separately because a static keeps its value if the test is repeated.
  static int calls = 0;
  calls = 0;
  char buffer[81] = "abc";
  // Return is sent only after two empty polls, which guarantees a wait in which the idle routine
  // can run.
  steps({[] { keys("<RET>"); }});
  tool::ScrollFieldOptions o = row23(buffer, 80, 77);
  o.idle = [] { return ++calls, 0; };
  scroll_field(o);
  EXPECT_GT(calls, 0);
}

}  // namespace
