// The installer's form in-process: the screen as drawn at start, the
// key-help lines, moving between the ten positions, what Enter stores and
// what the other keys drop, the checks of the path positions, the saver
// time, the two choices, ESC with its confirmation, and Ctrl+C.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>

#include "installer/install_form.h"
#include "installer/key_glyphs.h"
#include "installer/messages.h"
#include "installer/start_up.h"
#include "screen/keyboard.h"
#include "terminal/headless.h"
#include "terminal/user_chars.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/key_map_rows.h"

namespace installer_test {

namespace {

namespace headless = platform::headless;
using installer::install_form;

// The first help line of each position.
const char* const kFirstHelp[] = {
    "インストール先ディレクトリを指定してください。",
    "作成するメインメニューのファイル名を指定してください。",
    "ＺＯＲＶＡを起動するバッチファイル名を指定してください。",
    "ＲＡＭディスクを使用する場合そのパスを指定してください。",
    "テンポラリーファイルを作成するパスを指定してください。",
    "ヒストリーファイルをセーブするディレクトリを指定してください。",
    "最後のキータッチからスクリーンセーバを作動させるまでの時間（秒）を",
    "スクリーンセーバ呼び出しのためのコマンド文字列を指定してください。",
    "ハードディスク・リトラクト機能を使用しますか。旧式のハードディスクでは",
    "起動時のメニュー表示形式を選択してください。",
};

// A step that expects position pos (1-10) to be waiting.
Step at(int pos, std::string keys) {
  // The check runs while the form waits for a key, before this step's keys are handed over. Each
  // step thus confirms the effect of the keys in the step before it, and its own keys are judged
  // by the step after.
  return then(
      [pos] {
        EXPECT_EQ(installer::edit_position, pos);
        // The table counts from 0 and positions from 1, so position 10 reads entry 9. A pos
        // outside 1 to 10 would index past the table.
        EXPECT_EQ(message(0), kFirstHelp[pos - 1]) << pos;
      },
      std::move(keys));
}

// The steps that end the run from the form: ESC, then Enter at the question.
std::vector<Step> abort_steps() { return {keys("<ESC>"), keys("<RET>")}; }

// The left list is taken by value and grown as a copy, so a caller's own list stays as it was. It
// lets a test append abort_steps() to a list built in a loop.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds nothing to InstallerTest; it gives these tests their suite name and a prepared disk and
// run() through the base class.
class Form : public InstallerTest {};

// Everything is checked inside the first step, because the form is on the screen only while the
// run is waiting there. ESC and Enter then leave without installing, which counts as a normal end
// with status 0.
TEST_F(Form, ScreenAtStart) {
  EXPECT_EQ(run({then(
                     [] {
                       EXPECT_EQ(row(0), "     ZORVA Installer  ZORVK Ver.2.54                          コピー元：A:\\SRC");
                       // The frame starts in column 3, so 72 line cells put its right edge in
                       // column 3 + 1 + 72 = 76, the same column that the attribute list below
                       // samples for the lower frame.
                       EXPECT_EQ(row(1), "   ╭" + [] {
                         std::string s;
                         for (int i = 0; i < 72; ++i) s += "─";
                         return s;
                       }() + "╮");
                       EXPECT_EQ(row(2), "   │ １．インストール先                                                     │");
                       // The brackets stand in columns 9 and 73 and leave 63 cells between them,
                       // room for the longest value a text position takes.
                       EXPECT_EQ(row(3), "   │     [A:\\ZORVA                                                       ]  │");
                       // The value of text position n stands in row 2n + 1, so row 13 is position
                       // 6, the history directory. It starts with the same path as the
                       // installation directory.
                       EXPECT_EQ(row(13), "   │     [A:\\ZORVA                                                       ]  │");
                       EXPECT_EQ(row(14), "   │ ７．スクリーンセーバ                      時間 [  300]秒               │");
                       EXPECT_EQ(row(16),
                                 "   │ ８．ﾊｰﾄﾞﾃﾞｨｽｸ･ﾘﾄﾗｸﾄ   不使用  使　用     表示形式   ｵｰﾊﾞﾗｯﾌﾟ  ﾌﾙ･ｽｸﾘｰﾝ │");
                       // Column comes before row here, in the order attribute_at takes them. Bit
                       // 0x04 is reverse video: 0xE5 at column 27 and 0xE1 at column 35 show that
                       // the first of the two words is the one chosen. 0xC1 marks the position
                       // being edited.
                       struct Cell {
                         int col, row;
                         uint8_t attr;
                       } cells[] = {
                           {0, 0, 0xA1},  {3, 1, 0xA1},  {5, 2, 0xA1},  {9, 3, 0xA1},  {73, 3, 0xA1},
                           {3, 18, 0x81}, {76, 23, 0x81}, {53, 14, 0xE1}, {10, 15, 0xE1},
                           {27, 16, 0xE5}, {35, 16, 0xE1}, {57, 16, 0xE5}, {67, 16, 0xE1},
                           {10, 3, 0xC1},  // position 1 being edited
                           {5, 19, 0xE1},  // its help
                       };
                       for (const Cell& c : cells) {
                         EXPECT_EQ(headless::attribute_at(c.col, c.row), c.attr) << c.col << "," << c.row;
                       }
                       // The installer's key table is in force and the key glyphs are defined.
                       screen::FunctionKeyTable t{};
                       // The table is cleared first and then compared as a whole object, so a
                       // difference in any byte fails, not just one in the visible part of an
                       // entry.
                       screen::get_key_table(&t);
                       EXPECT_EQ(std::memcmp(&t, &installer::installer_key_table(), sizeof t), 0);
                       EXPECT_STREQ(t.entry[20], "");
                       // The hex escape ends before the I, which is no hex digit, so the expected
                       // entry is two bytes: ESC and the letter I.
                       EXPECT_STREQ(t.entry[22], "\x1bI");
                       uint8_t pattern[platform::kUserCharPattern];
                       for (const installer::KeyGlyph& g : installer::key_glyphs) {
                         platform::read_user_char_pattern(g.code, pattern);
                         // A glyph's definition carries two bytes ahead of its pattern, while
                         // reading back yields the pattern alone. Without the + 2 the comparison
                         // would be shifted by two bytes.
                         EXPECT_EQ(std::memcmp(pattern, g.definition + 2, sizeof pattern), 0) << g.code;
                       }
                     },
                     "<ESC>"),
                 keys("<RET>")}),
            0);
}

// Each key-help line, and the key map while it shows: each key it names
// does there what the line's word for it says.
TEST_F(Form, KeyHelpLines) {
  using Keys = std::vector<std::pair<const char*, const char*>>;  // PC-98 key, its word
  struct Line {
    int n;
    const char* text;
    std::vector<std::pair<int, int>> runs;
    Keys keys;
  } lines[] = {
      {0, "    ↵  ：実行   ESC ：修正", {{3, 4}, {15, 5}}, {{"RETURN", "実行"}, {"ESC", "修正"}}},
      {1, "    ↵  ：決定   ⇅  ：項目選択   HOME CLR ：項消去   TAB ：ｲﾝｽﾄｰﾙ   ESC ：終了",
       {{3, 4}, {15, 4}, {31, 10}, {51, 5}, {66, 5}},
       {{"RETURN", "決定"}, {"↑", "項目選択"}, {"↓", "項目選択"}, {"HOME", "項消去"}, {"CLR", "項消去"},
        {"TAB", "ｲﾝｽﾄｰﾙ"}, {"ESC", "終了"}}},
      {2, "    ↵  ：決定   ⇄  ：選択   ⇅  ：項目選択   TAB ：ｲﾝｽﾄｰﾙ   ESC ：終了",
       {{3, 4}, {15, 4}, {27, 4}, {43, 5}, {58, 5}},
       {{"RETURN", "決定"}, {"←", "選択"}, {"→", "選択"}, {"↑", "項目選択"}, {"↓", "項目選択"},
        {"TAB", "ｲﾝｽﾄｰﾙ"}, {"ESC", "終了"}}},
      {3, "    ↵  キーを押してください。次に進みます。", {{3, 4}}, {{"RETURN", "次に進む"}}},
      {4, "    ↵  キーを押してください。", {{3, 4}}, {{"RETURN", "次に進む"}}},
      {5, "    ↵  ：終了   ESC ：続行", {{3, 4}, {15, 5}}, {{"RETURN", "終了"}, {"ESC", "続行"}}},
      {6, "    ↵  ：再実行   HOME CLR ：再入力   ESC ：終了", {{3, 4}, {17, 10}, {37, 5}},
       {{"RETURN", "再実行"}, {"CLR", "再入力"}, {"ESC", "終了"}}},
      {7, "    ↵  ：再実行   ESC ：終了", {{3, 4}, {17, 5}}, {{"RETURN", "再実行"}, {"ESC", "終了"}}},
  };
  // No form runs in this test, so there are no steps and no run(). The screen and keys are set up
  // once, and the loop draws the help lines directly, one over the other.
  installer::start_installer();
  for (const Line& l : lines) {
    installer::show_key_help(l.n);
    EXPECT_EQ(key_help(), l.text) << l.n;
    // Every cell from column 3 to the right edge is compared, so a run that is one cell too long
    // or too short is reported at its exact column, as is reverse video left over from the line
    // before.
    for (int col = 3; col < 80; ++col) {
      bool reversed = false;
      for (auto [from, cells] : l.runs) reversed = reversed || (col >= from && col < from + cells);
      EXPECT_EQ(headless::attribute_at(col, 24), reversed ? 0xE5 : 0xE1) << l.n << " col " << col;
    }
    size_t named = 0;  // keys in the map: those of the line and no others
    // A row has three parts divided by " | ": the keys of the host, the PC-98 keys and the action.
    // One row may hold several keys, so rows cannot simply be counted.
    for (const std::string& row : test::key_map_rows()) {
      std::string pc98 = row.substr(row.find(" | ") + 3);
      // The keys in the middle part are one more than its commas: "HOME, CLR" counts as 2.
      // Counting stops at the second divider, so a comma in the action text adds nothing.
      named += 1 + std::count(pc98.begin(), pc98.begin() + pc98.find(" | "), ',');
    }
    // The loop below proves that the expected keys are there; this count proves that the map holds
    // no further ones. Neither check is enough alone.
    EXPECT_EQ(named, l.keys.size()) << l.n;
    for (auto [key, word] : l.keys) {
      // Searching backwards from index 0 can match at index 0 alone, so this tests that the action
      // starts with the word. The action may go on with a longer explanation.
      EXPECT_EQ(test::key_map_action(key).rfind(word, 0), 0u) << l.n << " " << key << ": " << test::key_map_action(key);
    }
  }
}

// While a text position is edited, the key map adds the field's editing
// keys to the key-help line's; the choices, the install confirmation and
// the abort question show theirs.
TEST_F(Form, TheKeyMapFollowsThePosition) {
  // The rows passed in must be among those shown, but others may be there too. The Delete row
  // stands for the field's editing keys as a group: it has to be present when editing is true and
  // absent when it is false.
  auto shows = [](const char* title, std::vector<std::string> rows, bool editing) {
    EXPECT_EQ(test::key_map_title(), title);
    std::vector<std::string> shown = test::key_map_rows();
    for (const std::string& r : rows) EXPECT_NE(std::find(shown.begin(), shown.end(), r), shown.end()) << r;
    bool has_delete = std::find(shown.begin(), shown.end(), "Delete | DEL | カーソル位置の1文字を消す") != shown.end();
    EXPECT_EQ(has_delete, editing) << title;
  };
  // Up from position 1 lands on position 10, a choice. TAB opens the install confirmation there,
  // ESC goes back to the choice, a second ESC asks about leaving, and Enter ends the run.
  EXPECT_EQ(run({
                then([&] { shows("インストール先などの入力", {"Home, Shift+Home | HOME, CLR | 項消去：この項目を空にする"}, true); },
                     "<U>"),
                then([&] { shows("使用・表示形式の選択", {"←, → | ←, → | 選択：もう一方を選ぶ"}, false); }, "<TAB>"),
                then([&] { shows("インストールの確認", {"Enter | RETURN | 実行：インストールを始める"}, false); },
                     "<ESC>"),
                then([&] { shows("使用・表示形式の選択", {}, false); }, "<ESC>"),
                then([&] { shows("中断の確認", {"Esc | ESC | 続行：フォームに戻る"}, false); }, "<RET>"),
            }),
            0);
}

TEST_F(Form, PositionsWrapAroundBothWays) {
  // The first three steps cross the gap in both directions: Up from 1 to 10, Down from 10 to 1,
  // then Down to 2, where the loop takes over.
  std::vector<Step> steps = {at(1, "<U>"), at(10, "<DN>"), at(1, "<DN>")};
  // Down leads through 2 to 9; at 10 the key is Up instead, so that the next step waits at 9. From
  // there Enter is shown to advance like Down, 9 to 10, and to wrap from 10 to 1.
  for (int pos = 2; pos <= 10; ++pos) steps.push_back(at(pos, pos < 10 ? "<DN>" : "<U>"));
  steps.push_back(at(9, "<RET>"));
  steps.push_back(at(10, "<RET>"));
  // An empty key string makes this a pure check; the ESC that follows comes from abort_steps().
  steps.push_back(at(1, ""));
  EXPECT_EQ(run(steps + abort_steps()), 0);
}

// HOME acts on the stored value at once, whereas typed characters wait for Enter. So after HOME,
// typing and Down, position 1 is left empty: neither its former value nor A:\NEW is there.
TEST_F(Form, OnlyEnterStoresWhatWasTyped) {
  EXPECT_EQ(run({
                at(1, "<HOME>A:\\NEW<DN>"),  // HOME emptied the stored value itself
                at(2, "A:\\X<U>"),            // typing dropped by up
                then(
                    [] {
                      EXPECT_STREQ(install_form.install_dir, "");
                      EXPECT_STREQ(install_form.main_menu_file, "A:\\MAIN");
                      // The screen must agree with the stored value: leaving with Up has to redraw
                      // the old text over what was typed.
                      EXPECT_EQ(row(5), "   │     [A:\\MAIN                                                        ]  │");
                    },
                    "A:\\INST<RET>"),
                then([] { EXPECT_STREQ(install_form.install_dir, "A:\\INST"); }, "<DN><DN><DN><DN><DN><DN>"),
                at(8, "BLANK /Q<RET>"),
                // Typing past the 63 bytes of a value is refused; position 6.
                then([] { EXPECT_STREQ(install_form.saver_command, "BLANK /Q"); },
                     "<U><U><U><HOME>A:\\" + std::string(80, 'y') + "<RET>"),
                then([] { EXPECT_EQ(std::string(install_form.history_dir), "A:\\" + std::string(60, 'y')); }, "<ESC>"),
                keys("<RET>"),
            }),
            0);
}

// A value is refused in one of two ways: with a message box that waits for Enter, or with a beep
// alone. The case with an empty temporary directory counts on position 4 holding a path again,
// although an earlier case emptied it, so every run has to start from the default values.
TEST_F(Form, PathChecksOnEnter) {
  disk.make_file("FILE.TXT", "x");
  disk.make_file("HIDDEN/.dot", "");
  disk.make_dir("DIR");
  struct Case {
    const char* what;
    int pos;
    std::string value;
    bool accepted;
    const char* refusal;  // null: a plain beep
  } cases[] = {
      {"a new directory", 1, "A:\\ZORVA", true, nullptr},
      {"a file for a directory", 1, "A:\\FILE.TXT", false, "このディレクトリ名は使えません。"},
      {"an existing directory", 1, "a:\\dir", true, nullptr},
      {"no value", 1, "", false, nullptr},
      {"no drive", 1, "\\ZORVA", false, nullptr},
      {"a drive beyond the last", 1, "B:\\ZORVA", false, nullptr},
      {"a directory for the menu", 2, "A:\\DIR", false, "このファイル名は使えません。"},
      {"an existing plain file", 2, "A:\\FILE.TXT", true, nullptr},
      {"a directory for the batch file", 3, "A:\\DIR", false, "このファイル名は使えません。"},
      {"an empty RAM disk", 4, "", true, nullptr},
      {"a file for the RAM disk", 4, "A:\\FILE.TXT", false, "このディレクトリ名は使えません。"},
      {"an empty temporary directory with a RAM disk", 5, "", false, nullptr},
      {"an empty history directory", 6, "", true, nullptr},
  };
  for (const Case& c : cases) {
    // The last check of a case compares the beep count with zero, so the beeps of a refused case
    // must not carry over into the next one.
    headless::install();
    std::vector<Step> steps;
    std::string down;
    // The form opens at position 1, so a case for position 5 needs four Downs.
    for (int p = 1; p < c.pos; ++p) down += "<DN>";
    steps.push_back(keys(down + "<HOME>" + c.value + "<RET>"));
    // A message box needs one Enter to close it. After a plain beep the form is already waiting
    // again, and an extra Enter would go to the field and try the value a second time.
    if (c.refusal) {
      steps.push_back(then(
          [&c] {
            EXPECT_EQ(message(0), c.refusal) << c.what;
            EXPECT_EQ(headless::attribute_at(5, 19), 0x41) << c.what;
            EXPECT_EQ(key_help(), "    ↵  キーを押してください。") << c.what;
          },
          "<RET>"));
    }
    int beeps_before = 0;
    steps.push_back(then(
        [&c, &beeps_before] {
          // Acceptance moves on by one position and refusal stays: an accepted value at position 2
          // leads to 3, a refused one leaves 2 waiting.
          EXPECT_EQ(installer::edit_position, c.accepted ? c.pos + 1 : c.pos) << c.what;
          beeps_before = headless::beep_count();
        },
        "<ESC>"));
    steps.push_back(keys("<RET>"));
    EXPECT_EQ(run(steps), 0) << c.what;
    // Both kinds of refusal beep, the one with a message as well, so a beep occurs exactly when
    // the value was not accepted.
    EXPECT_EQ(headless::beep_count() > 0, !c.accepted) << c.what;
  }
}

// A refusal warns but does not put the former value back. The field still shows the refused path,
// and TAB goes on to the confirmation with that path in install_form.
TEST_F(Form, RefusedValueStaysAndIsUsed) {
  disk.make_file("FILE.TXT", "x");
  EXPECT_EQ(run({
                keys("<HOME>A:\\FILE.TXT<RET>"),
                keys("<RET>"),  // the refusal
                then([] { EXPECT_EQ(row(3), "   │     [A:\\FILE.TXT                                                    ]  │"); },
                     "<TAB>"),
                then([] { EXPECT_STREQ(install_form.install_dir, "A:\\FILE.TXT"); }, "<ESC>"),
                at(1, "<ESC>"),
                keys("<RET>"),
            }),
            0);
}

// The cases cover leaving with Down, which drops the 45 and keeps 300; a negative number; 40000,
// which is beyond the 32767 of an int16_t; an empty field, which counts as 0; and " 12x", where
// the leading blank is skipped and reading stops at the x.
TEST_F(Form, SaverSeconds) {
  struct Case {
    const char* typed;
    int16_t stored;
    bool beeps;
    const char* shown;
  } cases[] = {
      {"<HOME>45<DN>", 300, false, "  300"}, {"<HOME>45<RET>", 45, false, "   45"},
      {"<HOME>-1<RET>", 300, true, nullptr}, {"<HOME>40000<RET>", 300, true, nullptr},
      {"<HOME><RET>", 0, false, "    0"},    {"<HOME> 12x<RET>", 12, false, "   12"},
  };
  for (const Case& c : cases) {
    headless::install();
    std::string down = "<DN><DN><DN><DN><DN><DN>";
    EXPECT_EQ(run({
                  keys(down + c.typed),
                  then(
                      [&c] {
                        EXPECT_EQ(install_form.saver_seconds, c.stored) << c.typed;
                        // Down and an accepted Enter both lead to position 8, so a beep is what
                        // separates staying at 7 from moving on.
                        EXPECT_EQ(installer::edit_position, c.beeps ? 7 : 8) << c.typed;
                        if (c.shown) {
                          // The index counts bytes, not columns, since the row text is UTF-8. The
                          // five bytes after the bracket are still five cells, because digits and
                          // blanks take one byte each.
                          EXPECT_EQ(row(14).substr(row(14).find('[') + 1, 5), c.shown) << c.typed;
                          EXPECT_EQ(headless::attribute_at(53, 14), 0xE1);
                        }
                        EXPECT_EQ(headless::beep_count() > 0, c.beeps) << c.typed;
                      },
                      "<ESC>"),
                  keys("<RET>"),
              }),
              0);
  }
}

// Left and Right change the stored choice at once, without Enter. While the position is edited its
// two words are 0xC5 and 0xC1; once it is left they turn to 0xE5 and 0xE1, and the reversed word
// stays the chosen one.
TEST_F(Form, ChoicesToggleWithLeftAndRight) {
  EXPECT_EQ(run({
                keys("<U><U>"),  // position 9
                then(
                    [] {
                      EXPECT_EQ(message(0), kFirstHelp[8]);
                      EXPECT_EQ(key_help(), "    ↵  ：決定   ⇄  ：選択   ⇅  ：項目選択   TAB ：ｲﾝｽﾄｰﾙ   ESC ：終了");
                      EXPECT_EQ(headless::attribute_at(27, 16), 0xC5);
                      EXPECT_EQ(headless::attribute_at(35, 16), 0xC1);
                    },
                    "<R>"),
                then(
                    [] {
                      EXPECT_EQ(install_form.retract, 1);
                      EXPECT_EQ(headless::attribute_at(35, 16), 0xC5);
                      EXPECT_EQ(headless::attribute_at(27, 16), 0xC1);
                    },
                    "<RET>"),
                then(
                    [] {
                      EXPECT_EQ(headless::attribute_at(35, 16), 0xE5);
                      EXPECT_EQ(headless::attribute_at(27, 16), 0xE1);
                    },
                    "<L><L><R><F1><DN>"),
                then([] { EXPECT_EQ(install_form.display_form, 1); }, "<ESC>"),
                keys("<RET>"),
            }),
            0);
  EXPECT_EQ(headless::beep_count(), 1);  // f1
}

// The question takes Enter and ESC and passes over other keys without a beep. The Down typed there
// must not reach the form behind it: after ESC, position 2 is still waiting.
TEST_F(Form, EscapeAsksBeforeLeaving) {
  EXPECT_EQ(run({
                keys("<DN>"),
                keys("<ESC>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "中断します。よろしいですか。");
                      EXPECT_EQ(headless::attribute_at(5, 19), 0xC1);
                      EXPECT_EQ(key_help(), "    ↵  ：終了   ESC ：続行");
                    },
                    "x<DN>"),  // ignored
                keys("<ESC>"),
                at(2, "<ESC>"),
                keys("<RET>"),
            }),
            0);
  EXPECT_EQ(headless::beep_count(), 0);
  EXPECT_FALSE(disk.exists("ZORVA"));
}

TEST_F(Form, InstallConfirmationGoesBackWithEscape) {
  EXPECT_EQ(run({
                keys("<DN><DN>A:\\TYPED<TAB>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "インストールを開始します。条件を確認してください。");
                      EXPECT_STREQ(install_form.batch_file, "A:\\AUTOEXEC.BAT");  // the typing was dropped
                    },
                    "x<F1>"),  // a letter is no key here; f1 beeps
                keys("<ESC>"),
                at(3, "<ESC>"),
                keys("<RET>"),
            }),
            0);
  // The one beep is F1's; the letter x was passed over in silence. ESC had returned to position 3,
  // where TAB was pressed, and not to the top of the form.
  EXPECT_EQ(headless::beep_count(), 1);
}

// Ctrl+C is sent in the middle of a value, at its end and between positions. It neither ends the
// run nor enters the text. HOME has emptied the field first, so the path found afterwards is the
// typed one, although it equals the default.
TEST_F(Form, CtrlCIsIgnored) {
  EXPECT_EQ(run({
                keys("<HOME>A:\\Z<03>ORVA<03><RET>"),
                then(
                    [] {
                      EXPECT_STREQ(install_form.install_dir, "A:\\ZORVA");
                      EXPECT_EQ(installer::edit_position, 2);
                    },
                    "<U><U><03>"),
                at(10, "<ESC>"),
                keys("<RET>"),
            }),
            0);
  EXPECT_EQ(headless::beep_count(), 0);
}

}  // namespace

}  // namespace installer_test
