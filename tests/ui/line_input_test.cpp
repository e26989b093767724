// The one-line editors: the keys of both tables as tables of cases, the
// double-byte rules, the drawing (wrap, scroll, counter) as pictures, the
// idle routine and the window forms.
#include "ui/line_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_console.h"
#include "terminal/headless.h"
#include "tests/support/key_map_rows.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/window.h"

namespace {

using namespace ui;
using screen::KeyCode;
using test::keys;
using test::picture;
namespace headless = platform::headless;

// Needs no setup of its own: both editors take the insert flag from their caller, so each test
// holds it in a local variable and no typing mode is carried from one test to the next.
class LineInput : public test::UiTest {};

// A field of ten bytes at the screen's top left, left at 0 ending it.
LineInputOptions ten_bytes(char* buffer, int16_t* insert) {
  // Column, row and keep_empty are left at their defaults, so the field lies at the top left, the
  // cursor starts at 0 and Return stores the whole text.
  return {.maxlen = 10, .attr = 0xE1, .buffer = buffer, .insert = insert, .bs_exits = true};
}

// The switches are plain numbers to keep the rows short. The loop turns them into options: mode 1
// means numeric, and a nonzero keep_empty or bs_exits means true.
struct LineCase {
  const char* what;
  const char* start;
  int maxlen, mode, keep_empty, bs_exits;
  int16_t insert;
  const char* script;
  KeyCode result;
  const char* stored;
  int beeps;
};

// keep_empty changes two things. With 1 the cursor starts at 0 and Return stores the whole text,
// even an empty one. With 0 it starts at the end and Return stores only what lies before the
// cursor: three left keys in "abcdef" leave it at 3, so "abc" is stored, and at position 0 the
// buffer is not touched. In the numeric row "-1a2-" the letter and the second sign are refused,
// which leaves "-12" and two beeps.
TEST_F(LineInput, LineInputKeys) {
  const LineCase cases[] = {
      {"Return stores an emptied text", "abc", 10, 0, 1, 1, 1, "<CLR><RET>", 0x0D, "", 0},
      {"keep_empty 0 at position 0 stores nothing", "abc", 10, 0, 0, 1, 1, "<SL><RET>", 0x0D, "abc", 0},
      {"keep_empty 0 stores before the cursor", "abcdef", 10, 0, 0, 1, 1, "<L><L><L><RET>", 0x0D, "abc", 0},
      {"keep_empty 1 starts at 0 and stores all", "abc", 10, 0, 1, 1, 1, "x<RET>", 0x0D, "xabc", 0},
      {"keep_empty 0 starts at the end", "abc", 10, 0, 0, 1, 1, "x<RET>", 0x0D, "abcx", 0},
      {"overwrite a kanji's first byte", "漢字"_sj, 10, 0, 1, 1, 0, "A<RET>", 0x0D, "A 字"_sj, 0},
      {"overwrite a letter with a kanji", "abc", 10, 0, 1, 1, 0, "漢<RET>", 0x0D, "漢c"_sj, 0},
      {"DEL on a kanji takes both bytes", "漢字"_sj, 10, 0, 1, 1, 1, "<DEL><RET>", 0x0D, "字"_sj, 0},
      {"DEL at the end after a kanji", "ab漢"_sj, 10, 0, 1, 1, 1, "<SR><DEL><RET>", 0x0D, "ab", 0},
      {"DEL at the end after a letter", "亜A"_sj, 10, 0, 1, 1, 1, "<SR><DEL><RET>", 0x0D, "亜"_sj, 0},
      {"DEL on an empty text beeps", "", 10, 0, 1, 1, 1, "<DEL><RET>", 0x0D, "", 1},
      {"right over a kanji moves two bytes", "漢字"_sj, 10, 0, 1, 1, 1, "<R>x<RET>", 0x0D, "漢x字"_sj, 0},
      {"left over a kanji at the start", "漢字"_sj, 10, 0, 1, 1, 1, "<R><R><L><L>x<RET>", 0x0D, "x漢字"_sj, 0},
      {"left over a kanji after a letter", "a字"_sj, 10, 0, 0, 1, 1, "<L>x<RET>", 0x0D, "ax", 0},
      {"right at the end beeps", "ab", 10, 0, 0, 1, 1, "<R><RET>", 0x0D, "ab", 1},
      {"SHIFT+left goes to 0", "abc", 10, 0, 0, 1, 1, "<SL>x<RET>", 0x0D, "x", 0},
      {"SHIFT+right goes to the end", "abc", 10, 0, 1, 1, 1, "<SR>x<RET>", 0x0D, "abcx", 0},
      {"left at 0 ends with bs_exits", "abc", 10, 0, 1, 1, 1, "x<L><L>", 0x08, "abc", 0},
      {"left at 0 beeps without bs_exits", "abc", 10, 0, 1, 0, 1, "<L>x<RET>", 0x0D, "xabc", 1},
      {"maxlen 1: left ends", "a", 1, 0, 1, 0, 1, "<L>", 0x08, "a", 0},
      {"maxlen 1: right ends", "a", 1, 0, 1, 0, 1, "<R>", 0x0C, "a", 0},
      {"insert into a full field beeps", "abc", 3, 0, 1, 1, 1, "d<RET>", 0x0D, "abc", 1},
      {"overwrite past the end is dropped", "abc", 3, 0, 1, 1, 0, "<SR>d<RET>", 0x0D, "abc", 0},
      {"a kanji with room for one byte", "ab", 3, 0, 0, 1, 1, "漢<RET>", 0x0D, "ab", 1},
      {"a kanji overwriting the last byte", "abc", 3, 0, 1, 1, 0, "<R><R>漢<RET>", 0x0D, "abc", 0},
      // 書 and 字 have second bytes in the first-byte range
      {"kanji filling the field in insert mode", "", 6, 0, 1, 1, 1, "漢字書<RET>", 0x0D, "漢字書"_sj, 0},
      {"kanji filling the field in overwrite mode", "abcdef", 6, 0, 1, 1, 0, "漢字書<RET>", 0x0D, "漢字書"_sj, 0},
      {"INS switches to overwrite", "abc", 10, 0, 1, 1, 1, "<INS>xy<RET>", 0x0D, "xyc", 0},
      {"numeric: sign at 0, digits", "", 10, 1, 1, 1, 1, "-1a2-<RET>", 0x0D, "-12", 2},
      {"numeric: no kanji", "", 10, 1, 1, 1, 1, "漢5<RET>", 0x0D, "5", 1},
      {"f1 ends, nothing stored", "abc", 10, 0, 1, 1, 1, "xy<F1>", 'S', "abc", 0},
      {"up ends", "abc", 10, 0, 1, 1, 1, "x<U>", 0x0B, "abc", 0},
      {"down ends", "abc", 10, 0, 1, 1, 1, "x<DN>", 0x0A, "abc", 0},
      {"ESC ends", "abc", 10, 0, 1, 1, 1, "x<ESC>", 0x1B, "abc", 0},
      {"HOME ends", "abc", 10, 0, 1, 1, 1, "<HOME>", 0x1E, "abc", 0},
      {"TAB ends", "abc", 10, 0, 1, 1, 1, "<TAB>", 0x09, "abc", 0},
  };
  for (const auto& c : cases) {
    // The expected beeps are those of a single row, so each one starts on a fresh machine.
    reset();
    char buffer[600] = {};
    std::strcpy(buffer, c.start);
    // INS writes through the pointer in the options, so the row's value is copied and the table
    // stays constant.
    int16_t insert = c.insert;
    keys(c.script);
    // All options are named here, so the rows do not depend on any default.
    EXPECT_EQ(line_input({.col = 5,
                          .row = 3,
                          .maxlen = c.maxlen,
                          .attr = 0xC1,
                          .numeric = c.mode == 1,
                          .buffer = buffer,
                          .insert = &insert,
                          .keep_empty = c.keep_empty != 0,
                          .bs_exits = c.bs_exits != 0}),
              c.result)
        << c.what;
    EXPECT_STREQ(buffer, c.stored) << c.what;
    EXPECT_EQ(headless::beep_count(), c.beeps) << c.what;
  }
}

// The second field begins in the mode the first one left: x overwrites a, INS switches back, and y
// is inserted at position 1, giving "xybc". The flag ends at 1 after two switches.
TEST_F(LineInput, InsertFlagIsTheCallers) {
  char buffer[16] = "abc";
  int16_t insert = 1;
  keys("<INS><RET>");
  line_input(ten_bytes(buffer, &insert));
  EXPECT_EQ(insert, 0);
  keys("x<INS>y<RET>");  // the next field starts in overwrite mode
  line_input(ten_bytes(buffer, &insert));
  EXPECT_STREQ(buffer, "xybc");
  EXPECT_EQ(insert, 1);
}

// The text has 511 bytes and the maximum of 600 is lowered to 512, so x still fits as the last
// byte, while y and z beep. The buffer is larger than the 600 asked for, so even a field that
// ignored the limit would stay inside it.
TEST_F(LineInput, MaxlenAbove512IsTaken512) {
  char buffer[700] = {};
  std::memset(buffer, 'a', 511);
  int16_t insert = 1;
  keys("<SR>xyz<RET>");
  line_input({.maxlen = 600, .attr = 0xE1, .buffer = buffer, .insert = &insert, .bs_exits = true});
  EXPECT_EQ(std::strlen(buffer), 512u);
  EXPECT_EQ(buffer[511], 'x');
  EXPECT_EQ(headless::beep_count(), 2);
}

// From column 70 ten of the 20 cells fit on row 3 and the other ten go on in columns 0-9 of row 4.
// The text has 16 bytes, so its last six are on row 4, and SHIFT+right leaves the cursor behind
// them in column 6.
TEST_F(LineInput, FieldIsDrawnAndWrapsPastColumn79) {
  char buffer[32] = "0123456789ABCDEF";
  int16_t insert = 1;
  when_waiting([] { keys("<RET>"); });
  keys("<SR>");
  line_input({.col = 70, .row = 3, .maxlen = 20, .attr = 0xC1, .buffer = buffer, .insert = &insert, .bs_exits = true});
  // Taken after the call: the field stays on the screen when it ends. The d and e are the
  // background letters of rows 3 and 4 and mark where it begins and stops.
  EXPECT_EQ(picture(66, 3, 79, 3) + picture(0, 4, 12, 4),
            "dddd0123456789\n"
            "ABCDEF    eee\n");
  EXPECT_EQ(screen::attr_at(0, 4), 0xC1);
  // 0x41 is the background's attribute, so the field's colour also stops after its last cell.
  EXPECT_EQ(screen::attr_at(10, 4), 0x41);  // the 20 cells end at column 9
  EXPECT_EQ(platform::console_state().cursor_col, 6);  // the cursor followed onto row 4
  EXPECT_EQ(platform::console_state().cursor_row, 4);
}

// While typing, the ten cells hold nine bytes, xyz before the six old ones, and one blank. ESC
// drops the typed text, and the six stored bytes are drawn again with four blanks after them, so
// nothing of the longer text is left standing.
TEST_F(LineInput, FieldShowsTheStoredTextAtTheEnd) {
  char buffer[32];
  std::strcpy(buffer, "漢字ab"_sj);
  int16_t insert = 1;
  std::string during;
  when_waiting([&] {
    during = picture(0, 2, 15, 2);
    keys("<ESC>");
  });
  keys("xyz");
  line_input({.col = 2, .row = 2, .maxlen = 10, .attr = 0xC1, .buffer = buffer, .insert = &insert, .bs_exits = true});
  EXPECT_EQ(during, "ccxyz漢字ab cccc\n");
  EXPECT_EQ(picture(0, 2, 15, 2), "cc漢字ab    cccc\n");
}

int g_idle_calls = 0;
int count_idle() {
  // The third call presses Return, since nothing else would end a field that has no key queued.
  if (++g_idle_calls == 3) headless::press_return();
  return 0;
}

TEST_F(LineInput, IdleRoutineRunsOnlyWhileNoKeyWaits) {
  char buffer[16] = "";
  int16_t insert = 1;
  g_idle_calls = 0;
  keys("<RET>");
  LineInputOptions o = ten_bytes(buffer, &insert);
  o.idle = count_idle;
  line_input(o);
  EXPECT_EQ(g_idle_calls, 0);  // a key was waiting at the first poll
  // The same options are used again with no key queued, so this call has to wait, and the routine
  // runs until it sends Return itself.
  EXPECT_EQ(line_input(o), 0x0D);
  EXPECT_EQ(g_idle_calls, 3);
}

// exit_flags is converted to FieldExits as it stands, and with_list chooses between kEscapeList
// and no list at all.
struct FieldCase {
  const char* what;
  const char* start;
  int exit_flags;
  bool with_list;
  const char* script;
  KeyCode result;
  const char* stored;
  int beeps;
};

// The list of ending codes is closed by a 0, so 0 itself cannot be listed.
constexpr KeyCode kEscapeList[] = {27, 0};

// A field_input of 16 cells on row 5 with the counter at (0, 10), ended by
// the keys of kEscapeList.
FieldInputOptions field16(char* buffer, int16_t* insert) {
  // The field is 16 cells wide for up to 80 bytes, so longer texts scroll sideways. counter_col is
  // left at its default, column 0, far from the field.
  return {.col = 10, .row = 5, .maxlen = 80, .width = 16, .attr = 0xC1, .buffer = buffer, .insert = insert,
          .keys = kEscapeList, .counter_row = 10};
}

// field_input() moves on the codes 1C and 1D and not on the cursor-right key: "<1C><1C><1D>" takes
// the cursor to 1, 2 and back to 1, so x gives "axbc". A list does more than add its own codes:
// with it, f1 and cursor-right end the field although only 27 is named, and without it they are
// ignored. Among the exit flags, 1 lets left at 0 end the field, 2 lets + and - at 0 end it, and 4
// lets a digit at 0 replace the whole text.
TEST_F(LineInput, FieldInputKeys) {
  const FieldCase cases[] = {
      {"ESC is in the list", "abc", 0, true, "x<ESC>", 27, "abc", 0},
      {"f1 reaches the list's end", "abc", 0, true, "x<F1>", 'S', "abc", 0},
      {"f1 without a list is ignored", "abc", 0, false, "x<F1><RET>", 0x0D, "xabc", 0},
      {"cursor-right is not a movement key", "abc", 0, false, "<R>x<RET>", 0x0D, "xabc", 0},
      {"cursor-right ends through the list", "abc", 0, true, "<R>", 0x0C, "abc", 0},
      {"1C moves right", "abc", 0, false, "<1C>x<RET>", 0x0D, "axbc", 0},
      {"1D moves left", "abc", 0, false, "<1C><1C><1D>x<RET>", 0x0D, "axbc", 0},
      {"cursor-up empties the field", "abc", 0, false, "<U>x<RET>", 0x0D, "x", 0},
      {"CLR is not the clear key", "abc", 0, false, "<CLR>x<RET>", 0x0D, "xabc", 0},
      {"HOME ends", "abc", 0, false, "x<HOME>", 0x1E, "abc", 0},
      {"1F ends", "abc", 0, false, "x<1F>", 0x1F, "abc", 0},
      {"DEL and INS as in line_input", "abc", 0, false, "<DEL><INS>x<RET>", 0x0D, "xc", 0},
      {"left at 0 beeps with exit_flags 0", "abc", 0, false, "<L><RET>", 0x0D, "abc", 1},
      {"left at 0 ends with exit_flags 1", "abc", 1, false, "<L>", 0x08, "abc", 0},
      {"exit_flags 1: + is typed", "abc", 1, false, "+<RET>", 0x0D, "+abc", 0},
      {"exit_flags 2: + at 0 ends", "abc", 2, false, "+", '+', "abc", 0},
      {"exit_flags 2: - at 0 ends", "abc", 2, false, "-", '-', "abc", 0},
      {"exit_flags 2: + after 0 is typed", "abc", 2, false, "<1C>+<RET>", 0x0D, "a+bc", 0},
      {"exit_flags 2: a digit is typed", "abc", 2, false, "5<RET>", 0x0D, "5abc", 0},
      {"exit_flags 4: a digit at 0 empties", "abc", 4, false, "5<RET>", 0x0D, "5", 0},
  };
  for (const auto& c : cases) {
    reset();
    char buffer[128] = {};
    std::strcpy(buffer, c.start);
    // Each row starts in insert mode, so a row that needs overwriting presses INS itself.
    int16_t insert = 1;
    keys(c.script);
    FieldInputOptions o = field16(buffer, &insert);
    o.exits = static_cast<FieldExits>(c.exit_flags);
    // Overrides the list that field16() always sets.
    o.keys = c.with_list ? kEscapeList : nullptr;
    EXPECT_EQ(field_input(o), c.result) << c.what;
    EXPECT_STREQ(buffer, c.stored) << c.what;
    EXPECT_EQ(headless::beep_count(), c.beeps) << c.what;
  }
}

// Forty bytes, no two alike, so the first one seen in a picture tells exactly how far the field
// has scrolled.
const char kForty[] = "0123456789abcdefghijklmnopqrstuvwxyzABCD";

// Up to position 15 the text stands still and the cursor moves, from column 10 to the last cell,
// column 25. Beyond that the cursor stays and the text moves one byte for each key: the first byte
// shown is the position less 15, so 16 shows from byte 1 and 20 from byte 5.
TEST_F(LineInput, FieldScrollsOneBytePerKeyWithTheCounter) {
  struct Case {
    int rights;
    const char* field;  // columns 9-27 of row 5
    const char* counter;
    int cursor;
  } cases[] = {
      {7, "f0123456789abcdeff\n", "07", 17},
      {15, "f0123456789abcdeff\n", "15", 25},
      {16, "f123456789abcdefgf\n", "16", 25},
      {20, "f56789abcdefghijkf\n", "20", 25},
  };
  for (const auto& c : cases) {
    reset();
    // Paints the background anew for each case, so the f on either side of the field proves that
    // it did not draw outside its 16 cells.
    test::fill_background();
    char buffer[96];
    std::strcpy(buffer, kForty);
    int16_t insert = 1;
    std::string field, counter;
    int cursor = -1;
    // Runs once all the movement keys below are used up, so field, counter and cursor belong to
    // the same moment; the ESC then ends the field.
    when_waiting([&] {
      field = picture(9, 5, 26, 5);
      counter = picture(0, 10, 1, 10);
      cursor = platform::console_state().cursor_col;
      keys("<ESC>");
    });
    for (int i = 0; i < c.rights; ++i) keys("<1C>");
    field_input(field16(buffer, &insert));
    EXPECT_EQ(field, c.field) << c.rights;
    EXPECT_EQ(counter, std::string(c.counter) + "\n") << c.rights;
    EXPECT_EQ(cursor, c.cursor) << c.rights;
    // The field's own colour is 0xC1, so a counter that wrote attributes would be seen here.
    EXPECT_EQ(screen::attr_at(0, 10), 0x41);  // the counter writes codes only
    EXPECT_EQ(picture(9, 5, 26, 5), "f0123456789abcdeff\n");  // shown from its start at the end
  }
}

// With keep_empty off the cursor starts after the last of the 40 bytes. It needs the last cell, so
// 15 bytes are shown, from byte 40 - 15 = 25, which is p, and the cursor is in column 25.
TEST_F(LineInput, FieldStartsScrolledToTheEnd) {
  char buffer[96];
  std::strcpy(buffer, kForty);
  int16_t insert = 1;
  std::string field;
  int cursor = -1;
  when_waiting([&] {
    field = picture(10, 5, 25, 5);
    cursor = platform::console_state().cursor_col;
    keys("<ESC>");
  });
  FieldInputOptions o = field16(buffer, &insert);
  o.keep_empty = false;
  field_input(o);
  EXPECT_EQ(field, "pqrstuvwxyzABCD \n");
  EXPECT_EQ(cursor, 25);
}

// SHIFT with the code 1C brings the field from its start to the same view that
// FieldStartsScrolledToTheEnd begins with.
TEST_F(LineInput, FieldShiftRightShowsTheEnd) {
  char buffer[96];
  std::strcpy(buffer, kForty);
  int16_t insert = 1;
  std::string field;
  when_waiting([&] {
    field = picture(10, 5, 25, 5);
    keys("<ESC>");
  });
  keys("<S1C>");
  field_input(field16(buffer, &insert));
  EXPECT_EQ(field, "pqrstuvwxyzABCD \n");
}

// Three characters to the right is byte 6. Showing from byte 2, the second character, puts the
// cursor at 6 - 2 = 4, the last of the five cells, column 14. Without scrolling it would stand in
// column 16, outside the field.
TEST_F(LineInput, FieldCursorStaysInsideOverKanji) {
  char buffer[96];
  std::strcpy(buffer, "漢字漢字漢字漢字"_sj);
  int16_t insert = 1;
  int cursor = -1;
  when_waiting([&] {
    cursor = platform::console_state().cursor_col;
    keys("<ESC>");
  });
  keys("<1C><1C><1C>");  // six bytes through a field of five
  FieldInputOptions o = field16(buffer, &insert);
  o.width = 5;
  field_input(o);
  EXPECT_EQ(cursor, 14);
}

// The window's inside starts at screen column 11, row 7. Position (2,1) is therefore screen
// (13,8), and the counter at (5,-1) is screen (16,6), up in the title bar. A negative row is
// allowed here because it is counted from the window's origin.
TEST_F(LineInput, WindowFormsUseTheWindowOrigin) {
  int id = win_open(3, 10, 5, 40, 10, 0x81, "T");  // title bar: row 0 is screen row 7
  char buffer[32] = "ab";
  int16_t insert = 1;
  keys("<RET>");
  win_line_input(id, {.col = 2, .row = 1, .maxlen = 8, .attr = 0xC1, .buffer = buffer, .insert = &insert});
  // Columns 11 and 12 are still the window's blank inside; the text begins at column 13.
  EXPECT_EQ(picture(11, 8, 16, 8), "  ab  \n");
  EXPECT_EQ(screen::attr_at(13, 8), 0xC1);
  keys("<RET>");
  win_field_input(id, {.maxlen = 20,
                       .width = 10,
                       .attr = 0xC1,
                       .buffer = buffer,
                       .insert = &insert,
                       .counter_col = 5,
                       .counter_row = -1});
  EXPECT_EQ(picture(11, 6, 23, 7), "     00      \nab           \n");  // counter at window (5,-1)
  keys("<RET>");
  // Only one window was opened, so id + 1 names none, and the same position (2,1) now counts from
  // the corner of the screen.
  win_line_input(id + 1, {.col = 2,
                          .row = 1,
                          .maxlen = 4,
                          .attr = 0xC1,
                          .buffer = buffer,
                          .insert = &insert});  // not open: screen positions
  // The b cells are the background of row 1. The field covers columns 2-5, which are ab and two
  // blanks.
  EXPECT_EQ(picture(0, 1, 7, 1), "bbab  bb\n");
}

// While a field waits, F12 shows its editing keys (from its key table,
// under the programs' key table) after the mode keys its caller gives,
// which win where both name a key; when it ends, the map before it is back.
TEST_F(LineInput, TheKeyMapShowsTheModeKeysAndTheFieldsOwnWhileItWaits) {
  constexpr screen::KeyMapRow mode_rows[] = {{screen::MapKey::Return, "保存"_sj}, {screen::MapKey::F1, "登録"_sj}};
  // The field gets only a pointer to this, so it has to stay alive for as long as line_input()
  // waits.
  const screen::ModeKeys mode = {"欄"_sj, mode_rows};
  char buffer[32] = "ab";
  int16_t insert = 1;
  std::string title;
  std::vector<std::string> rows;
  // Used for both editors. The map has to be read while the field waits, since it is put back as
  // soon as the field ends; the Return that follows the reading ends it.
  auto look = [&] {
    title = test::key_map_title();
    rows = test::key_map_rows();
    keys("<RET>");
  };
  when_waiting(look);
  LineInputOptions line = ten_bytes(buffer, &insert);
  line.key_map = &mode;
  line_input(line);
  EXPECT_EQ(title, "欄");
  // The caller's keys come first. Return carries the caller's text 保存, while field_input() below,
  // which gets no mode keys, shows 確定 for it. f1 is there only because the caller named it.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "F1 | f1 | 登録",
                      "Enter | RETURN | 保存",
                      "←, Backspace | ←, BS | 1文字左へ",
                      "→ | → | 1文字右へ",
                      "Shift+← | SHIFT+← | 先頭へ",
                      "Shift+→ | SHIFT+→ | 末尾へ",
                      "Shift+Home | CLR | 入力欄を空にする",
                      "Delete | DEL | カーソル位置の1文字を消す",
                      "Insert | INS | 挿入と上書の切り換え",
                  }));
  EXPECT_EQ(test::key_map_title(), "キーの対応");
  // field_input reads fixed codes: cursor-up empties the field, HOME ends
  // it, and the cursor-right key sends no code it moves on.
  when_waiting(look);
  // No key_map is given, so the title is the field's own, 入力欄. Nor is there a row for
  // cursor-right, in line with FieldInputKeys, where that key does not move the cursor.
  field_input({.maxlen = 20, .width = 10, .attr = 0xE1, .buffer = buffer, .insert = &insert});
  EXPECT_EQ(title, "入力欄");
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Enter | RETURN | 確定",
                      "←, Backspace | ←, BS | 1文字左へ",
                      "Shift+← | SHIFT+← | 先頭へ",
                      "↑ | ↑ | 入力欄を空にする",
                      "Home | HOME | 入力を終える",
                      "Delete | DEL | カーソル位置の1文字を消す",
                      "Insert | INS | 挿入と上書の切り換え",
                  }));
}

}  // namespace
