// The function-key editor: its screen in both frame families, the cursor
// through the two columns with the wrap-around, the 126-byte strings and
// the counter, full-width labels, f2, and registration with f1 of what
// was confirmed with Enter (and only that).
#include "tool/function_key_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "terminal/dos_console.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/command_keys_fixture.h"
#include "tool/zorve_state.h"

namespace cmdkeys_test {

namespace {

namespace headless = platform::headless;

// Tests queue keys and probes with then() first and call edit() last. A probe is a lambda that
// copies cells or state into the test's locals while the editor is open; the comparisons follow
// once it has ended.
class FunctionKeyEditor : public CommandKeysTest {
 protected:
  void edit() {
    // The <F3> that leaves the editor goes in behind the test's own steps, so whatever belongs to
    // this session has to be queued before the call.
    then("<F3>");
    run(tool::edit_function_keys);
  }
  // The line of a key in ZORVA.CNF (0-19), as UTF-8.
  std::string key_line(int entry) {
    std::vector<std::string> lines = file_lines("ZORVA.CNF");
    EXPECT_EQ(lines.size(), 37u);  // 2 heading lines, 13 settings, 2 more headings, 20 keys
    // 17 is 2 + 13 + 2, so entry 0 (f1) is lines[17] and entry 19 (SHIFT+f10) is lines[36], the
    // last. The size is tested again because EXPECT_EQ reports and goes on; a short file gives an
    // empty string instead of an index past the end.
    return lines.size() == 37u ? utf8(lines[17 + entry]) : "";
  }
};

TEST_F(FunctionKeyEditor, TheScreen) {
  std::string shown;
  int16_t position = 0;
  then([&] {
    shown = rows(0, 24);
    position = tool::edit_position;
  });
  edit();
  EXPECT_EQ(position, 65);
  // Entry n stands on row 3 + n: f1 to f10 on rows 3 to 12, the SHIFT keys on rows 13 to 22. The
  // counter's brackets on row 2 are empty because the cursor is on a label.
  EXPECT_EQ(shown,
            "　ファンクションキー定義  [ZORVA.CNF                                       ]    \n"
            "╭──────────┬──────┬────────────────────────────────────────────────────────────╮\n"
            "│ ﾌｧﾝｸｼｮﾝｷｰ│ ﾍｯﾀﾞ │                       コ　マ　ン　ド                 [   ] │\n"
            "│      f･1 │ﾍﾙﾌﾟ  │HELP                                                        │\n"
            "│      f･2 │ DIR  │DIR /W                                                      │\n"
            "│      f･3 │ﾀｲﾌﾟ  │TYPE                                                        │\n"
            "│      f･4 │ｺﾋﾟｰ  │COPY                                                        │\n"
            "│      f･5 │ｻｸｼﾞｮ │DEL                                                         │\n"
            "│      f･6 │  CD  │CD \\                                                        │\n"
            "│      f･7 │ﾒﾆｭｰ  │ZORVA                                                       │\n"
            "│      f･8 │ｴﾃﾞｨﾀ │ZORVE MAIN                                                  │\n"
            "│      f･9 │ﾊﾞｯﾁ  │EDIT A:\\AUTOEXEC.BAT                                        │\n"
            "│      f･10│ｼｭｳﾘｮｳ│EXIT                                                        │\n"
            "│SHIFT+f･1 │日付  │DATE                                                        │\n"
            "│SHIFT+f･2 │時刻  │TIME                                                        │\n"
            "│SHIFT+f･3 │ﾒﾓﾘ   │MEM /C                                                      │\n"
            "│SHIFT+f･4 │ﾎﾞﾘｭｰﾑ│VOL                                                         │\n"
            "│SHIFT+f･5 │ﾁｪｯｸ  │CHKDSK                                                      │\n"
            "│SHIFT+f･6 │ﾂﾘｰ   │TREE \\ /F                                                   │\n"
            "│SHIFT+f･7 │ｸﾘｱ   │CLS                                                         │\n"
            "│SHIFT+f･8 │ﾊﾟｽ   │PATH                                                        │\n"
            "│SHIFT+f･9 │ｴｺｰ   │ECHO \"ZORVA\"                                                │\n"
            "│SHIFT+f･10│版    │VER                                                         │\n"
            "╰──────────┴──────┴────────────────────────────────────────────────────────────╯\n"
            "ｆキー   登録  項消去  ﾒﾆｭｰ                                                     \n");
  // Colours: the frame green, the headings reversed green, the label being
  // edited reversed data colour, the others the data colour.
  EXPECT_EQ(headless::attribute_at(0, 1), 0x81);
  EXPECT_EQ(headless::attribute_at(11, 12), 0x81);
  EXPECT_EQ(headless::attribute_at(30, 2), 0x85);
  // These cells are read after edit() has returned, so f1's label, edited until then, must have
  // the same colour as f2's below it.
  EXPECT_EQ(headless::attribute_at(12, 3), 0xE1) << "after the editor the label is shown";
  EXPECT_EQ(headless::attribute_at(12, 4), 0xE1);
}

TEST_F(FunctionKeyEditor, TheScreenInAscii) {
  config::set_ascii_frames(true);
  std::string top, bottom;
  then([&] {
    top = rows(1, 3);
    bottom = rows(22, 23);
  });
  edit();
  EXPECT_EQ(top,
            "+----------+------+------------------------------------------------------------+\n"
            "| ﾌｧﾝｸｼｮﾝｷｰ| ﾍｯﾀﾞ |                       コ　マ　ン　ド                 [   ] |\n"
            "|      f･1 |ﾍﾙﾌﾟ  |HELP                                                        |\n");
  EXPECT_EQ(bottom,
            "|SHIFT+f･10|版    |VER                                                         |\n"
            "+----------+------+------------------------------------------------------------+\n");
}

// A cursor position: entry is 0 to 19 in the order of the rows, on_string is false in the label
// column and true in the command column.
struct Place {
  int entry;
  bool on_string;
};

// Each case begins on f1's label. Enter walks label, string, next label, while up and down keep to
// their column: <DN><RET><RET> goes to label 1, to string 1 and on to label 2.
TEST_F(FunctionKeyEditor, TheCursorRunsThroughTheEntriesAndWraps) {
  struct Case {
    const char* keys;
    Place at;
  } cases[] = {
      {"", {0, false}},
      {"<U>", {19, false}},             // up on f1's label: SHIFT+f10's label
      {"<U><RET><DN>", {0, true}},      // down on SHIFT+f10's string: f1's string
      {"<U><RET><RET>", {0, false}},    // Enter on SHIFT+f10's string: f1's label
      {"<L>", {19, true}},              // left at the start of f1's label: SHIFT+f10's string
      {"<RET>", {0, true}},
      {"<DN><DN>", {2, false}},
      {"<RET><L>", {0, false}},
      {"<RET><U>", {19, true}},
      {"<RET><DN>", {1, true}},
      {"<DN><RET><RET>", {2, false}},
      {"<TAB>", {0, false}},
      {"<RET><TAB>", {0, true}},
      {"<ESC>", {0, false}},
      {"<F2>", {0, false}},
  };
  for (const Case& c : cases) {
    Place at = {-1, false};
    then(c.keys);
    then([&] {
      const platform::ConsoleState& console = platform::console_state();
      // Row 3 is entry 0, so after <U> the cursor on row 22 gives 22 - 3 = 19. A column other than
      // 19 would pass for a label, which is why the next check demands the start of one of the two
      // fields.
      at = {console.cursor_row - 3, console.cursor_col == 19};
      EXPECT_TRUE(console.cursor_col == 12 || console.cursor_col == 19) << c.keys;
    });
    edit();
    EXPECT_EQ(at.entry, c.at.entry) << c.keys;
    EXPECT_EQ(at.on_string, c.at.on_string) << c.keys;
  }
}

TEST_F(FunctionKeyEditor, ALongStringShowsItsFirstSixtyBytesAndTheCounter) {
  std::string long_string;
  for (int i = 0; i < 126; ++i) long_string += static_cast<char>('a' + i % 26);
  put("ZORVA.CNF", "title    =5\r\nf1,\"HELP\",\"" + long_string + "\"\r\n");
  std::string shown, counter_start, counter_end, after;
  then([&] { shown = test::picture(19, 3, 78, 3); });
  then("<RET>");
  then([&] { counter_start = test::picture(73, 2, 77, 2); });
  // The counter gives the cursor's offset, not the length: 000 on entering the string, 126 behind
  // its last byte. Getting there scrolls the row, so the row is read again once <DN> has left the
  // field.
  then("<SR>");
  then([&] { counter_end = test::picture(73, 2, 77, 2); });
  then("<DN>");
  then([&] { after = test::picture(19, 3, 78, 3); });
  edit();
  EXPECT_EQ(shown, long_string.substr(0, 60) + "\n");
  EXPECT_EQ(after, shown);
  EXPECT_EQ(counter_start, "[000]\n");
  EXPECT_EQ(counter_end, "[126]\n");
}

TEST_F(FunctionKeyEditor, EnterStoresAndF1Writes) {
  // After a string is confirmed the cursor is on f2's label, and <U> brings it back before f1
  // writes. Quotes inside a string are doubled in the file; 120 letters and three kanji of two
  // bytes make the full 126. In the last case <TAB> starts the field again and the string is still
  // empty, so it does not undo f2.
  struct Case {
    const char* what;
    std::string keys;
    std::string line;
  } cases[] = {
      {"three full-width characters fill a label", "<CLR>漢字書<RET><F1>", "f1,\"漢字書\",\"HELP\""},
      {"a label typed and not confirmed is not written", "XYZ<F1>", "f1,\"ﾍﾙﾌﾟ\",\"HELP\""},
      {"a string with double quotes", "<RET><CLR>ECHO \"HI\"<RET><U><F1>", "f1,\"ﾍﾙﾌﾟ\",\"ECHO \"\"HI\"\"\""},
      {"a string of 126 bytes ending in kanji", "<RET><CLR>" + std::string(120, 'x') + "漢字書<RET><U><F1>",
       "f1,\"ﾍﾙﾌﾟ\",\"" + std::string(120, 'x') + "漢字書\""},
      {"f2 empties the label", "<F2><RET><F1>", "f1,\"\",\"HELP\""},
      {"f2 empties the string", "<RET><F2><TAB><RET><F1>", "f1,\"ﾍﾙﾌﾟ\",\"\""},
  };
  for (const Case& c : cases) {
    // The cases expect f1's original label and command, so each starts from a fresh fixture, not
    // from what the case before it wrote.
    SetUp();
    std::string label_cells;
    then(c.keys);
    then([&] { label_cells = test::picture(12, 3, 17, 3); });
    edit();
    EXPECT_EQ(key_line(0), c.line) << c.what;
    if (c.keys.starts_with("<CLR>漢")) {
      EXPECT_EQ(label_cells, "漢字書\n");
    }
  }
}

// The messages of a write cover the bottom rule on row 23: the editor draws
// it again after the write, and after a failure once a key was pressed.
TEST_F(FunctionKeyEditor, F1DrawsTheBottomRuleAgain) {
  struct Case {
    const char* what;
    bool ascii;
    bool fails;
  } cases[] = {
      {"a write", false, false},
      {"a write with ASCII frames", true, false},
      {"a failed write", false, true},
  };
  for (const Case& c : cases) {
    SetUp();
    config::set_ascii_frames(c.ascii);
    std::string frame, message, after;
    // The rule is copied before f1 is pressed. The path changes here, with the editor already
    // open, so that it is the write that meets the missing directory.
    then([&] {
      frame = rows(23, 23);
      if (c.fails) std::strcpy(config::config_path, "A:\\NODIR\\ZORVA.CNF");
    });
    then("<F1>");
    // The failure message waits for a key. Without this <RET> the closing <F3> would answer the
    // message and the editor would stay open.
    if (c.fails) {
      then([&] { message = rows(23, 23); });
      then("<RET>");
    }
    then([&] { after = rows(23, 23); });
    edit();
    config::set_ascii_frames(false);
    // Row 23 must really have held the rule, or two equal wrong rows would pass the next
    // comparison.
    EXPECT_TRUE(frame.starts_with(c.ascii ? "+----------+------+-" : "╰──────────┴──────┴─")) << frame;
    EXPECT_EQ(after, frame) << c.what;
    if (c.fails) {
      EXPECT_NE(message.find("cannot open A:\\NODIR\\ZORVA.CNF file 2"), std::string::npos) << message;
    }
  }
}

// A label of six bytes and a string of 126 make a definition line of 140
// bytes: f1 writes it, the next f4 reads it back whole, and the next f1
// writes the same file again, without any tail of the line among the
// settings.
TEST_F(FunctionKeyEditor, ALongDefinitionSurvivesF1F4F1) {
  const std::string string = std::string(125, 'x') + "F";
  std::string first, second, shown;
  then("<F4>");  // on the title: the function-key editor
  then("<CLR>LABEL6<RET><CLR>" + string + "<RET><F1>");
  then([&] {
    first = get("ZORVA.CNF");
    test::keys("<F3><F4>");
  });
  then([&] {
    shown = test::picture(12, 3, 79, 3);
    test::keys("<F1>");
  });
  then([&] {
    second = get("ZORVA.CNF");
    test::keys("<F3><F3><F3>");  // back to the menu, to the prompt, out
  });
  run_zorve({"MAIN"});
  EXPECT_EQ(shown, "LABEL6│" + string.substr(0, 60) + "│\n");
  EXPECT_NE(first.find("\r\nf1,\"LABEL6\",\"" + string + "\"\r\nf2,"), std::string::npos);
  EXPECT_EQ(second, first);
  EXPECT_EQ(key_line(0), "f1,\"LABEL6\",\"" + string + "\"");  // and 37 lines, no more
}

TEST_F(FunctionKeyEditor, WhatWasNotWrittenIsGoneNextTime) {
  // Enter without f1 changes config::key_labels, which keeps NEW after the editor has ended, but
  // not the file. The second session must show the file's label again.
  then("<CLR>NEW<RET>");
  edit();
  EXPECT_STREQ(config::key_labels[0], "NEW");
  std::string label;
  then([&] { label = test::picture(12, 3, 17, 3); });
  edit();
  EXPECT_EQ(label, "ﾍﾙﾌﾟ  \n");
}

}  // namespace
}  // namespace cmdkeys_test
