// The file-name prompt: typing a name, the walk along the chain of next
// menus with f8 and f7 and its refusals, the stack's limit, text dropped by
// keys other than Enter, and the layout switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;

// The name and title brackets of the window layout.
std::string head() { return test::picture(2, 2, 44, 2); }

class Prompt : public ZorveTest {
 protected:
  // A step that records the head line and the beeps so far.
  void look() {
    then([this] { seen.push_back(head() + std::to_string(headless::beep_count())); });
  }
  std::vector<std::string> seen;
};

TEST_F(Prompt, F8AndF7WalkTheChainAndBeepAtItsEnds) {
  // Each load starts the editor on the title, where f3 gives the prompt
  // back; a refused key leaves the prompt waiting.
  for (const char* keys : {"<F3>", "<F8>", "<F3><F8>", "<F3><F8>", "<F7>", "<F3><F7>", "<F3><F7>"}) {
    then(keys);
    look();
  }
  then("<F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  const std::vector<std::string> want = {
      "[MAIN    ] [メインメニュー                ]\n0",
      "[MAIN2   ] [ツールメニュー                ]\n0",
      "[MAIN3   ] [ゲームメニュー                ]\n0",
      "[MAIN3   ] [ゲームメニュー                ]\n1",  // MAIN3 has no next menu
      "[MAIN2   ] [ツールメニュー                ]\n1",  // loaded again from its file
      "[MAIN    ] [メインメニュー                ]\n1",
      "[MAIN    ] [メインメニュー                ]\n2",  // nothing to go back to
  };
  EXPECT_EQ(seen, want);
}

TEST_F(Prompt, TheStackHoldsSixtyThreeNames) {
  char name[16], next[16];
  for (int i = 0; i <= 64; ++i) {
    std::snprintf(name, sizeof name, "M%02d", i);
    std::snprintf(next, sizeof next, "M%02d", i + 1);
    write_menu(name, {name, "A:\\", next, 5, {}});
  }
  for (int i = 0; i < 62; ++i) then("<F3><F8>");  // each load starts on the title
  look();
  then("<F3><F8>");  // the 63rd name
  look();
  then("<F3><F8>");  // refused: the prompt stays
  look();
  then("<F7>");
  for (int i = 1; i < 63; ++i) then("<F3><F7>");
  look();
  then("<F3><F3>");
  EXPECT_EQ(run({"M00"}), 1);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].substr(0, 10), "[M62     ]");
  EXPECT_EQ(seen[1].substr(0, 10), "[M63     ]");
  EXPECT_EQ(seen[2].substr(0, 10) + seen[2].substr(seen[2].size() - 1), "[M63     ]1");
  EXPECT_EQ(seen[3].substr(0, 10) + seen[3].substr(seen[3].size() - 1), "[M00     ]1");
  EXPECT_EQ(tool::stack_depth, 0);
}

TEST_F(Prompt, ANameWithItsPathComesBackWhole) {
  make_dir("MENUS");
  write_menu("A:\\MENUS\\DEEPMENU", {"深い所のメニュー", "A:\\", "MAIN", 3, {}});
  look();
  then("<F3><F8>");
  look();
  then("<F3><F7>");
  look();
  then("<F3><F3>");
  EXPECT_EQ(run({"A:\\MENUS\\DEEPMENU"}), 1);
  // The name is drawn whole, over its bracket, up to the title drawn after
  // it; the prompt's field shows its first 8 bytes over it.
  const std::vector<std::string> want = {
      "[A:\\MENUS\\DE深い所のメニュー              ]\n0",
      "[MAIN    ] [メインメニュー                ]\n0",
      "[A:\\MENUS\\DE深い所のメニュー              ]\n0",
  };
  EXPECT_EQ(seen, want);
  EXPECT_STREQ(tool::menu_name, "A:\\MENUS\\DEEPMENU");
}

TEST_F(Prompt, TypedTextCountsOnlyWithEnter) {
  then("<F3><CLR>MAIN2<F9>");  // dropped: the prompt starts again from the name
  look();
  then("<CLR>MAIN3<DN>");
  look();
  then("<CLR>main2<RET>");
  look();
  then("<F3><F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  const std::vector<std::string> want = {
      "[MAIN    ] [メインメニュー                ]\n0",
      "[MAIN    ] [メインメニュー                ]\n0",
      "[main2   ] [ツールメニュー                ]\n0",
  };
  EXPECT_EQ(seen, want);
}

// The switch blanks rows 0-21 only: back in the window layout, row 23
// still shows the full-screen layout's version, in the menu's colour.
TEST_F(Prompt, F10SwitchesTheLayoutBackAndForth) {
  std::string window, full, again, row23;
  uint8_t version = 0, frame = 0;
  then("<F3>");  // from the title to the prompt
  then([&] { window = rows(1, 22) + rows(24, 24); });
  then("<F10>");
  then([&] { full = rows(0, 24); });
  then("<F10>");
  then([&] {
    again = rows(1, 22) + rows(24, 24);
    row23 = rows(23, 23);
    version = headless::attribute_at(68, 23);
    frame = headless::attribute_at(1, 1);
  });
  then("<F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  EXPECT_EQ(again, window);
  EXPECT_EQ(row23, std::string(68, ' ') + "ZORVE V2.54 \n");
  EXPECT_EQ(version, frame);
  EXPECT_EQ(full.substr(0, 10), "[MAIN    ]");
  EXPECT_NE(full.find("│ 1│ ワープロ"), std::string::npos);
}

// Enter on an empty name clears the screen and draws the frame; the model
// keeps the menu it holds, so the layout switch then draws that menu (its
// name stays empty). The label row comes back with the frame.
TEST_F(Prompt, AnEmptyNameClearsTheScreenAndKeepsTheMenu) {
  std::string window, full, labels;
  uint8_t title = 0;
  then("<F3><CLR><RET>");
  then([&] {
    window = rows(1, 4);
    labels = rows(24, 24);
    test::keys("<F10>");
  });
  then([&] {
    full = rows(0, 3);
    title = headless::attribute_at(13, 0);
  });
  then("<F8>");  // no name: nothing to go on from
  then("<F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  EXPECT_EQ(window,
            " ╭───────────────────────────────────────────────────────────────────────────╮  \n"
            " │[        ] [                              ]  [                ]  [        ]│  \n"
            " │ 1                     [            ]│11                     [            ]│  \n"
            " │ 2                     [            ]│12                     [            ]│  \n");
  EXPECT_EQ(full,
            "[        ]  [メインメニュー                ]  [A:\\               ]    [MAIN2   ]\n"
            "╭──┬────────────────────────────────────┬──┬───────────────────────────────────╮\n"
            "│ 1│ ワープロ            [CD \\APPS\\WOR] │11│ ゲームメニューへ    [ZORVA MAIN3 ]│\n"
            "├──┼────────────────────────────────────┼──┼───────────────────────────────────┤\n");
  EXPECT_EQ(title, 0xE1);  // the head texts in white
  EXPECT_EQ(labels, " ﾌｧｲﾙ    登録  項消去  終了  ｆキー 子プロ   DIR 変 前画面 次画面         形式  \n");
  EXPECT_EQ(headless::beep_count(), 1);
}

}  // namespace

}  // namespace tool_test
