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
#include "platform/headless.h"
#include "sjis/literal.h"
#include "tests/tool/command_keys_fixture.h"
#include "tests/support/screen_picture.h"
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

// Fifty lines of AB and four '&' join into fifty parts of ten bytes: 549
// bytes, although the editor counts only 349. Typed in front of a command
// of one part, they join into 557 bytes.
std::string fifty_lines_of_ampersands() {
  std::string keys;
  for (int i = 0; i < 50; ++i) keys += "AB&&&&<DN>";
  return keys;
}

TEST_F(CommandEditor, TooLongReopensOnTheSameLinesAndEscGivesUp) {
  std::string message, reopened, size;
  int beeps = 0;
  then(fifty_lines_of_ampersands());
  then("<F10>");
  then([&] {
    message = rows(23, 23);
    beeps = headless::beep_count();
    reopened = editor_rows(2);
    size = test::picture(58, 8, 70, 8);
  });
  then("<ESC>");
  EXPECT_EQ(edited("ECHO OLD"), "ECHO OLD");
  EXPECT_EQ(message, "テキストが長過ぎます" + std::string(80 - 20, ' ') + "\n");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(reopened, editor_row("001", "AB&&&&ECHO OLD") + editor_row("002", "AB&&&&"));
  EXPECT_EQ(size, "SIZE[357/496]\n");
  EXPECT_EQ(rows(23, 23), blank_row23());
}

TEST_F(CommandEditor, TooLongAgainAfterAChangeThenShortEnough) {
  int beeps = 0;
  then(fifty_lines_of_ampersands());
  then("<F10>");
  then("<F7><F10>");  // 49 lines: 538 bytes, still too long
  then([&] { beeps = headless::beep_count(); });
  then("<F7><F7><F7><F7><F10>");  // 45 lines: 494 bytes
  std::string want;
  for (int i = 0; i < 45; ++i) want += (i ? "&" : "") + std::string("AB&&&&&&&&");
  EXPECT_EQ(edited("ECHO OLD"), want);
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
