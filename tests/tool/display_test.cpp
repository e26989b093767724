// The menu display: both layouts as pictures (texts cut at their fields,
// the title line, row 22 and row 24), their attributes, the ASCII frames,
// the six label sets, the current directory in short and long names, the
// clock, and the memory and disk figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "int21/clock.h"
#include "int21/dos.h"
#include "screen/text_screen.h"
#include "terminal/headless.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/directory_shell.h"
#include "tool/menu_display.h"
#include "tool/title_line.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;

// Texts that meet every limit: a title of exactly 30 bytes, a directory and
// a next menu longer than their fields (the directory shows its first
// bytes, the next menu is drawn whole, over the frame), a header of 20
// bytes and a command whose kanji straddles its twelfth byte.
TestMenu limits_menu() {
  TestMenu m{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "A:\\MENUS\\DIRECTORY\\LONGER", "NEXTNAME.MNU", 4, {}};
  m.items.resize(20);
  m.items[0] = {"二十バイトの見出しだ", "ECHO 漢字です"};
  m.items[10] = {"RIGHT", "DIR /W /P /S"};
  m.items[19] = {"LAST", "X"};
  return m;
}

const std::string kPromptLabels =
    " ﾌｧｲﾙ    登録  項消去  終了  ｆキー 子プロ   DIR 変 前画面 次画面         形式  \n";

class Display : public ZorveTest {
 protected:
  // Looks at the screen while the prompt waits after loading TEST with the
  // options.
  void load_test_menu(const std::vector<std::string>& options) {
    std::vector<std::string> args = options;
    args.push_back("TEST");
    then("<F3>");  // from the title to the prompt
    then([&] {
      title_ = title_row();
      for (int r = 0; r < 25; ++r) {
        rows_[r] = rows(r, r);
        for (int c = 0; c < 80; ++c) attrs_[r][c] = headless::attribute_at(c, r);
      }
    });
    then("<F3>");
    EXPECT_EQ(run(args), 1);
  }
  // What load_test_menu saw: rows top-bottom as text, row 0 with the disk
  // figure masked, the attribute of a cell.
  std::string seen(int top, int bottom) const {
    std::string out;
    for (int r = top; r <= bottom; ++r) out += rows_[r];
    return out;
  }
  const std::string& seen_title() const { return title_; }
  uint8_t attr(int col, int row) const { return attrs_[row][col]; }

 private:
  std::string rows_[25];
  std::string title_;
  uint8_t attrs_[25][80] = {};
};

TEST_F(Display, WindowLayout) {
  write_menu("TEST", limits_menu());
  std::string blank(80, ' ');
  blank += "\n";
  std::string empty_rows;
  for (int r = 14; r <= 21; ++r) empty_rows += blank;
  load_test_menu({});
  EXPECT_EQ(seen_title() + seen(1, 24),
            "ZORVE V2.54  ZORVA メニュー編集ツール   610736B(#######) 2024-03-09(SA) 12:34:56\n"
            " ╭───────────────────────────────────────────────────────────────────────────╮  \n"
            " │[TEST    ] [ABCDEFGHIJKLMNOPQRSTUVWXYZ0123]  [A:\\MENUS\\DIRECTO]  [NEXTNAME.MNU\n"
            " │ 1 二十バイトの見出しだ[ECHO 漢字で ]│11 RIGHT               [DIR /W /P /S]│  \n"
            " │ 2                     [            ]│12                     [            ]│  \n"
            " │ 3                     [            ]│13                     [            ]│  \n"
            " │ 4                     [            ]│14                     [            ]│  \n"
            " │ 5                     [            ]│15                     [            ]│  \n"
            " │ 6                     [            ]│16                     [            ]│  \n"
            " │ 7                     [            ]│17                     [            ]│  \n"
            " │ 8                     [            ]│18                     [            ]│  \n"
            " │ 9                     [            ]│19                     [            ]│  \n"
            " │10                     [            ]│20 LAST                [X           ]│  \n"
            " ╰─────────────────────────────────────┴─────────────────────────────────────╯  \n" +
                empty_rows +
                "A:\\>                                                                            \n" + blank +
                kPromptLabels);
  struct Cell {
    int col, row;
    uint8_t attr;
  };
  const Cell cells[] = {
      {1, 1, 0x81},   // the frame in the menu's colour (green)
      {39, 13, 0x81}, // the divider's joint
      {2, 2, 0x85},   // the head line in the menu's highlight
      {3, 2, 0x81},   // except the name field of the prompt, in the menu's colour
      {14, 2, 0x85},  // the title
      {2, 3, 0x81},   // item numbers and brackets
      {5, 3, 0xE1},   // headers and commands in the data colour
      {26, 3, 0xE1},
      {0, 0, 0xA1},   // the title line in the title colour
      {40, 0, 0xE1},  // the memory and disk figures in the data colour
      {48, 0, 0xE1},
      {53, 0, 0xA1},  // with their unit in the title colour
      {54, 0, 0xA1},
      {56, 0, 0xA1},  // the clock
      {0, 22, 0xE1},  // the directory in white
      {70, 22, 0x81}, // the rest of row 22 cleared in the menu's colour
      {0, 24, 0xC5},  // " ﾌｧｲﾙ "
      {6, 24, 0xE1},  // the label row in the data colour
      {9, 24, 0xE5},  // labels in the function colour
  };
  for (const Cell& c : cells) EXPECT_EQ(attr(c.col, c.row), c.attr) << c.col << "," << c.row;
}

TEST_F(Display, FullScreenLayout) {
  write_menu("TEST", limits_menu());
  load_test_menu({"/F"});
  std::string rule = "├──┼────────────────────────────────────┼──┼───────────────────────────────────┤\n";
  EXPECT_EQ(seen(0, 5),
            "[TEST    ]  [ABCDEFGHIJKLMNOPQRSTUVWXYZ0123]  [A:\\MENUS\\DIRECTORY]    [NEXTNAME.\n"
            "MNU┬────────────────────────────────────┬──┬───────────────────────────────────╮\n"
            "│ 1│ 二十バイトの見出しだ[ECHO 漢字で ] │11│ RIGHT               [DIR /W /P /S]│\n" +
                rule +
                "│ 2│                     [            ] │12│                     [            ]│\n" + rule);
  EXPECT_EQ(seen(20, 24),
            "│10│                     [            ] │20│ LAST                [X           ]│\n"
            "╰──┴────────────────────────────────────┴──┴───────────────────────────────────╯\n"
            "A:\\>                                                                            \n"
            "                                                                    ZORVE V2.54 \n" +
                kPromptLabels);
  EXPECT_EQ(attr(3, 1), 0x81);   // the grid in the menu's colour
  EXPECT_EQ(attr(0, 1), 0xE1);   // under the end of the next menu's name, which runs on into row 1
  EXPECT_EQ(attr(0, 0), 0x81);   // the brackets too
  EXPECT_EQ(attr(13, 0), 0xE1);  // the head texts in white
  EXPECT_EQ(attr(1, 0), 0xE5);   // but the prompt's name field, in the reversed data colour
  EXPECT_EQ(attr(5, 2), 0xE1);   // items in white
  EXPECT_EQ(attr(0, 22), 0xE1);  // the directory in the data colour
  EXPECT_EQ(attr(68, 23), 0x81);
}

// A menu name with its directory, and the next menu of the tenth file that
// ZORVX writes, are drawn whole over their brackets in the head line's
// attributes; the texts drawn after them (the title, the frame) stay.
TEST_F(Display, NamesLongerThanTheirFieldsAreDrawnWhole) {
  make_dir("MENUS");
  write_menu("MENUS\\LONG", {"TITLE", "A:\\", "CONVERT10", 4, {}});
  struct Case {
    std::vector<std::string> options;
    int row;
    std::string line;
    std::vector<std::pair<int, uint8_t>> cells;  // column, attribute
  } cases[] = {
      {{}, 2, " │[MENUS\\LONG[TITLE                         ]  [A:\\             ]  [CONVERT10│  \n",
       {{11, 0x85}, {12, 0x85}, {13, 0x85}, {75, 0x85}, {76, 0x85}, {77, 0x81}}},
      {{"/F"}, 0, "[MENUS\\LONG [TITLE                         ]  [A:\\               ]    [CONVERT10\n",
       {{9, 0xE1}, {10, 0xE1}, {12, 0x81}, {78, 0xE1}, {79, 0xE1}}},
  };
  for (const Case& c : cases) {
    std::string line, below;
    std::vector<uint8_t> attrs(80);
    then([&] {  // on the title
      line = rows(c.row, c.row);
      below = test::picture(0, c.row + 1, 3, c.row + 1);
      for (int col = 0; col < 80; ++col) attrs[static_cast<size_t>(col)] = headless::attribute_at(col, c.row);
    });
    then("<F3><F3>");
    std::vector<std::string> args = c.options;
    args.push_back("MENUS\\LONG");
    EXPECT_EQ(run(args), 1);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(below, c.row == 2 ? " │ 1\n" : "╭──┬\n");  // nothing runs into the next row
    for (auto [col, attr] : c.cells) EXPECT_EQ(attrs[static_cast<size_t>(col)], attr) << c.row << " col " << col;
    fresh_machine();
  }
}

TEST_F(Display, AsciiFramesInBothLayouts) {
  write_menu("TEST", limits_menu());
  load_test_menu({"/K"});
  EXPECT_EQ(seen(1, 4) + seen(13, 13),
            " +---------------------------------------------------------------------------+  \n"
            " |[TEST    ] [ABCDEFGHIJKLMNOPQRSTUVWXYZ0123]  [A:\\MENUS\\DIRECTO]  [NEXTNAME.MNU\n"
            " | 1 二十バイトの見出しだ[ECHO 漢字で ]|11 RIGHT               [DIR /W /P /S]|  \n"
            " | 2                     [            ]|12                     [            ]|  \n"
            " +-------------------------------------+-------------------------------------+  \n");
  fresh_machine();
  load_test_menu({"/K", "/F"});
  EXPECT_EQ(seen(1, 3) + seen(21, 21),
            "MNU+------------------------------------+--+-----------------------------------+\n"
            "| 1| 二十バイトの見出しだ[ECHO 漢字で ] |11| RIGHT               [DIR /W /P /S]|\n"
            "+--+------------------------------------+--+-----------------------------------+\n"
            "+--+------------------------------------+--+-----------------------------------+\n");
}

TEST_F(Display, LabelSetsFollowTheEditPosition) {
  const std::pair<int, int> positions[] = {{0, 0},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 2},  {6, 2},
                                           {7, 3},  {8, 2},  {62, 2}, {63, 2}, {64, 3}, {65, 4}, {66, 5}};
  for (auto [position, set] : positions) EXPECT_EQ(tool::label_set_for(position), set) << position;
  const std::string rows24[] = {
      "       登録  項消去  終了  ｆキー 子プロ   DIR 変 前画面 次画面         形式  \n",
      "       登録  項消去 前項目 ｆキー 子プロ   色変更 前画面 次画面         形式  \n",
      "       登録  項消去 前項目        子プロ    挿入   削除   保存   複写         \n",
      "       登録  項消去 前項目  ﾌｧｲﾙ  子プロ    挿入   削除   保存   複写   ｴﾃﾞｨﾀ \n",
      "       登録  項消去  ﾒﾆｭｰ                                                     \n",
      std::string(51, ' ') + "削除   保存   複写   戻り  \n",
  };
  const int position_of_set[] = {0, 1, 5, 7, 65, 66};
  tool::shown_label_set = -1;  // as after a screen clear
  for (int set = 0; set < 6; ++set) {
    tool::edit_position = static_cast<int16_t>(position_of_set[set]);
    tool::insert_mode = static_cast<int16_t>(set % 2);
    tool::draw_row24();
    EXPECT_EQ(test::picture(0, 24, 79, 24), std::string(set % 2 ? "  I   " : "  O   ") + rows24[set].substr(4))
        << set;
  }
  EXPECT_EQ(headless::attribute_at(2, 24), 0xA5);  // the mark in the mode colour
  EXPECT_EQ(headless::attribute_at(0, 24), 0xE5);
  // Between two fields of the same set the row is not drawn again.
  tool::edit_position = 5;
  tool::show_key_labels();
  screen::put_text(45, 24, screen::kWhite, "KEPT");
  tool::edit_position = 8;
  tool::show_key_labels();
  EXPECT_EQ(test::picture(45, 24, 48, 24), "KEPT\n");
  tool::edit_position = 7;
  tool::show_key_labels();
  EXPECT_EQ(test::picture(45, 24, 50, 24), " 挿入 \n");
}

TEST_F(Display, CurrentDirectoryInShortNamesAndTheTitleInLongNames) {
  make_dir("Long Directory Name/SUB");
  ASSERT_EQ(platform::dos::change_dir("A:\\LONG DIRECTORY NAME\\SUB"), 0);
  tool::lfn_available = 1;
  tool::show_current_directory(0x81, screen::kWhite);
  EXPECT_EQ(test::picture(0, 22, 79, 22),
            "A:\\LONGDI~1\\SUB>                                                                \n");
  EXPECT_EQ(headless::window_title(), "A:\\Long Directory Name\\SUB");
  EXPECT_EQ(headless::attribute_at(0, 22), 0xE1);
  EXPECT_EQ(headless::attribute_at(20, 22), 0x81);
  // Without long names the C library's directory is shown and the title stays.
  platform::headless::install();
  tool::lfn_available = 0;
  tool::show_current_directory(0x81, screen::kWhite);
  EXPECT_EQ(test::picture(0, 22, 16, 22), "A:\\LONGDI~1\\SUB> \n");
  EXPECT_EQ(headless::window_title(), "");
}

TEST_F(Display, ClockMovesInTheWindowLayoutOnly) {
  std::string before, after;
  platform::DosDateTime later = {2024, 3, 10, 0, 0, 0, 1, 0};
  then("<F3>");  // from the title to the prompt
  then([&] {
    before = test::picture(56, 0, 79, 0);
    platform::fix_clock(&later);
  });
  then([&] { after = test::picture(56, 0, 79, 0); });
  then("<F10>");
  then([&] {
    platform::DosDateTime next = {2024, 3, 10, 0, 0, 0, 2, 0};
    platform::fix_clock(&next);
  });
  then([&] { before += test::picture(56, 0, 79, 0); });
  then("<F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  // The full-screen layout has the menu's head line there, and no clock.
  EXPECT_EQ(before, std::string(kClockText) + "\n" + "         ]    [MAIN2   ]\n");
  EXPECT_EQ(after, " 2024-03-10(SU) 00:00:01\n");
}

TEST(TitleLine, DiskFigureKeepsSevenCells) {
  const std::pair<double, const char*> cases[] = {
      {0, "    0KB"},
      {10238976, " 9999KB"},    // 9999 KB: still in KB
      {10238977, "   10MB"},    // one byte more: in MB
      {99999.0 * 1048576, "99999MB"},
      {99999.5 * 1048576, "   98GB"},  // six digits of MB would not fit
      {2.0e15, " 1819TB"},
      {1.0e30, "99999TB"},
  };
  for (auto [bytes, text] : cases) {
    char out[16];
    tool::format_disk_figure(bytes, out, sizeof out);
    EXPECT_STREQ(out, text) << bytes;
  }
}

TEST_F(Display, MemoryFigureOfA640KMachine) {
  EXPECT_EQ(std::to_string(tool::memory_figure()), kMemoryText);
  tool::show_title_line();
  EXPECT_EQ(test::picture(39, 0, 47, 0), std::string(" ") + kMemoryText + "B(\n");
}

}  // namespace

}  // namespace tool_test
