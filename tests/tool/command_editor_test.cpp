// The command editor: a command opened one part a line and joined back on
// f10, ESC leaving it as it was, the too-long text with its message and the
// reopening (and the way out of it), the commands that do not fit the
// lines, the editor that cannot open, and the key labels while it runs.
#include "tool/command_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/text_buffer.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/command_keys_fixture.h"
#include "tool/zorve_state.h"

namespace cmdkeys_test {

namespace {

namespace headless = platform::headless;

// The first rows of the editor's text area: line labels and texts.
std::string editor_rows(int count) { return test::picture(8, 10, 71, 9 + count); }

// A text area row as the picture shows it.
std::string editor_row(const std::string& label, const std::string& text) {
  std::string row = label + "│" + text;
  return row + std::string(64 - 4 - text.size(), ' ') + "\n";
}

std::string blank_row23() { return std::string(80, ' ') + "\n"; }

class CommandEditor : public CommandKeysTest {
 protected:
  std::string edited(const std::string& command) {
    std::memset(text, 0, sizeof text);
    std::strcpy(text, command.c_str());
    run([this] { tool::run_command_editor(text); });
    return text;
  }
  char text[497];
};

TEST_F(CommandEditor, OpensOnePartALineAndJoinsBackOnF10) {
  struct Case {
    std::string command;
    std::vector<std::string> lines;
    std::string back;
  } cases[] = {
      {"CD \\TOOLS&RUN.BAT", {"CD \\TOOLS", "RUN.BAT"}, "CD \\TOOLS&RUN.BAT"},
      {"ECHO A&&B", {"ECHO A&B"}, "ECHO A&&B"},
      {"A& B", {"A", "B"}, "A&B"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    then([&] { shown = editor_rows(3); });
    then("<F10>");
    EXPECT_EQ(edited(c.command), c.back) << c.command;
    std::string want;
    for (int i = 0; i < 3; ++i) {
      std::string label = "00" + std::to_string(i + 1);
      want += editor_row(label, i < static_cast<int>(c.lines.size()) ? c.lines[i] : "");
    }
    EXPECT_EQ(shown, want) << c.command;
  }
}

TEST_F(CommandEditor, EditedLinesComeBackJoinedWithoutTheEmptyOnes) {
  std::string shown;
  then("<DN><RET>");  // line 2 splits at its start: empty, and C on line 3
  then("<U><U>X");
  then([&] { shown = editor_rows(3); });
  then("<F10>");
  EXPECT_EQ(edited("A&C"), "XA&C");
  EXPECT_EQ(shown, editor_row("001", "XA") + editor_row("002", "") + editor_row("003", "C"));
}

TEST_F(CommandEditor, CutAndPasteMovesALine) {
  then("<DN><F7>");  // cut RUN.BAT
  then("<U><F9>");   // paste it above CD \TOOLS
  then("<F10>");
  EXPECT_EQ(edited("CD \\TOOLS&RUN.BAT&ECHO X"), "RUN.BAT&CD \\TOOLS&ECHO X");
}

TEST_F(CommandEditor, EscLeavesTheCommandAsItWas) {
  then("X<DN><F7>");
  then("<ESC>");
  EXPECT_EQ(edited("CD \\TOOLS&RUN.BAT"), "CD \\TOOLS&RUN.BAT");
}

// The size mark of the editor's window.
std::string size_mark() { return test::picture(58, 8, 70, 8); }

// A command of four parts of 123, 123, 122 and 122 bytes, the first three
// with an '&' at byte 60: 490 bytes in the editor's lines, 496 once joined
// (each '&' doubled, three separators), so that it fits a command.
std::string part(int i) {
  static const int kLengths[] = {123, 123, 122, 122};
  std::string p(kLengths[i], static_cast<char>('A' + i));
  if (i < 3) p[60] = '&';
  return p;
}
std::string doubled(std::string p) {
  size_t at = p.find('&');
  return at == std::string::npos ? p : p.insert(at, "&");
}
std::string four_parts() { return doubled(part(0)) + "&" + doubled(part(1)) + "&" + doubled(part(2)) + "&" + part(3); }

// Three splits of the first line, ten bytes from its start each time, take
// the lines to 499 bytes once joined; a count of the lines' own bytes and
// separators would say 496.
std::string ten_rights() {
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += "<R>";
  return keys;
}
const std::string kThreeSplits = ten_rights() + "<RET><RET><RET>";

TEST_F(CommandEditor, TheSizeCountsWhatTheJoinWillHold) {
  ASSERT_EQ(four_parts().size(), 496u);
  struct Case {
    std::string command;
    std::string keys;
    std::string size;
    int beeps;
  } cases[] = {
      {"ECHO A&&B", "", "SIZE[  9/496]", 0},    // the line ECHO A&B: its '&' joins as two
      {"A& &&B", "", "SIZE[  6/496]", 0},       // the lines A and &B: "A& &&B" again
      {"ECHO A&&B", "<SR>&", "SIZE[ 11/496]", 0},  // a typed '&' counts two
      {four_parts(), "", "SIZE[496/496]", 0},
      {four_parts(), "<SR>&", "SIZE[496/496]", 1},   // a '&' would pass the maximum: refused
      {four_parts(), "<SR>A", "SIZE[496/496]", 1},
      {four_parts(), kThreeSplits, "SIZE[499/496]", 0},  // Enter is not held back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 20) + " " + c.keys.substr(0, 20));
    std::string shown;
    int beeps = -1;
    int before = headless::beep_count();
    if (!c.keys.empty()) then(c.keys);
    then([&] {
      shown = size_mark();
      beeps = headless::beep_count() - before;
    });
    then("<ESC>");
    edited(c.command);
    EXPECT_EQ(shown, c.size + "\n");
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(CommandEditor, ASeparatorTypedUpToTheMaximumJoinsIntoACommandThatFits) {
  // The last part four bytes shorter: 492 bytes joined; two '&' fill it.
  std::string command = four_parts().substr(0, 492);
  then("<DN><DN><DN><SR>&&");
  then([&] { EXPECT_EQ(size_mark(), "SIZE[496/496]\n"); });
  then("<F10>");
  std::string back = edited(command);
  EXPECT_EQ(back, command + "&&&&");
  EXPECT_EQ(back.size(), 496u);
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(CommandEditor, TooLongReopensOnTheSameLinesAndEscGivesUp) {
  std::string message, reopened, size;
  int beeps = 0;
  then(kThreeSplits);
  then("<F10>");
  then([&] {
    message = rows(23, 23);
    beeps = headless::beep_count();
    reopened = editor_rows(5);
    size = size_mark();
  });
  then("<ESC>");
  EXPECT_EQ(edited(four_parts()), four_parts());
  EXPECT_EQ(message, "テキストが長過ぎます" + std::string(80 - 20, ' ') + "\n");
  EXPECT_EQ(beeps, 1);
  std::string ten(10, 'A');
  EXPECT_EQ(reopened, editor_row("001", ten) + editor_row("002", ten) + editor_row("003", ten) +
                          editor_row("004", part(0).substr(30, 60)) + editor_row("005", part(1).substr(0, 60)));
  EXPECT_EQ(size, "SIZE[499/496]\n");
  EXPECT_EQ(rows(23, 23), blank_row23());
}

TEST_F(CommandEditor, TooLongAgainAfterAChangeThenShortEnough) {
  int beeps = 0;
  then(kThreeSplits);
  then("<F10>");
  // Line 4 split once more (500 bytes), still too long.
  then("<DN><DN><DN>" + ten_rights() + "<RET><F10>");
  then([&] { beeps = headless::beep_count(); });
  then("<F7><F10>");  // reopened on line 1, which f7 cuts: 489 bytes
  std::string ten(10, 'A');
  std::string want = ten + "&" + ten + "&" + ten + "&" + doubled(part(0).substr(40)) + "&" + doubled(part(1)) + "&" +
                     doubled(part(2)) + "&" + part(3);
  EXPECT_EQ(edited(four_parts()), want);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(rows(23, 23), blank_row23());
}

TEST_F(CommandEditor, CommandsThatDoNotFitAreNotOpened) {
  std::string fifty_parts;
  for (int i = 0; i < 50; ++i) fifty_parts += i ? "&A" : "A";
  struct Case {
    std::string command;
    std::string message;
  } cases[] = {
      {fifty_parts, "コマンドが多過ぎてエディタに入りません"},
      {"ECHO&" + std::string(127, 'x'), "126バイトを超えるコマンドはエディタに入りません"},
  };
  for (const Case& c : cases) {
    headless::install();
    test::fill_background();
    std::string message, window;
    then([&] {
      message = rows(23, 23);
      window = rows(8, 20);
    });
    then("x");  // a key ends the message's wait
    EXPECT_EQ(edited(c.command), c.command);
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_EQ(window.substr(0, 81), std::string(80, 'i') + "\n") << "the editor opened";
    EXPECT_EQ(tool::edit_position, 7);
  }
}

TEST_F(CommandEditor, AnEditorThatCannotOpenLeavesTheCommand) {
  std::vector<int> taken;
  for (int b; (b = editor::create_text_buffer(1, 1)) >= 0;) taken.push_back(b);
  std::string message;
  then([&] { message = rows(23, 23); });
  then("x");
  EXPECT_EQ(edited("CD \\TOOLS&RUN.BAT"), "CD \\TOOLS&RUN.BAT");
  for (int b : taken) editor::free_text_buffer(b);
  EXPECT_EQ(message.substr(0, 30), "メモリーが足りません");
  EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(CommandEditor, KeyLabelsWhileItRuns) {
  std::string during;
  int16_t position = 0;
  then([&] {
    during = rows(24, 24);
    position = tool::edit_position;
  });
  then("<F10>");
  edited("A");
  EXPECT_EQ(position, 66);
  EXPECT_EQ(during.substr(6), std::string(47, ' ') + "削除   保存   複写   戻り  \n");
  EXPECT_EQ(tool::edit_position, 7);
  EXPECT_EQ(rows(24, 24).substr(6),
            "   登録  項消去 前項目  ﾌｧｲﾙ  子プロ    挿入   削除   保存   複写   ｴﾃﾞｨﾀ \n");
}

}  // namespace
}  // namespace cmdkeys_test
