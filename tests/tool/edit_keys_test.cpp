// The function keys of the field editors in the running menu tool: the
// colour with f6 and SHIFT+f6, typed text that only Enter stores, f2, the
// layout switch with f10, the previous and next menu with f7 and f8 and
// their refusals, and the keys whose editors are not there yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/edit_paths.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;
using menufile::menu;

class EditKeys : public ZorveTest {
 protected:
  void SetUp() override {
    ZorveTest::SetUp();
    write_menu("FIRST", {"最初", "A:\\", "SECOND", 7, {{"HEAD1", "CMD1"}, {"HEAD2", "CMD2"}}});
    write_menu("SECOND", {"二番目", "A:\\", "", 3, {{"OTHER", "X"}}});
  }
};

struct ColourCase {
  int from;
  bool shift;
  int to;
};

TEST_F(EditKeys, F6StepsTheColourAndShiftF6StepsBack) {
  const ColourCase cases[] = {{7, false, 1}, {1, true, 7}, {3, false, 4}, {3, true, 2}, {0, true, 7}};
  for (const ColourCase& c : cases) {
    write_menu("COLOUR", {"色", "A:\\", "", c.from, {}});
    uint8_t frame = 0, head = 0, field = 0;
    int model = -1, fresh = -1;
    then([&] { platform::type_key(platform::PcKey::F6, c.shift); });
    then([&] {
      frame = headless::attribute_at(1, 1);
      head = headless::attribute_at(2, 2);
      field = headless::attribute_at(14, 2);
      model = menu.file.body.colour[0];
      fresh = menufile::default_colour;
      test::keys("<F1><F3><F3>");
    });
    run({"COLOUR"});
    int code = c.to;
    EXPECT_EQ(model, code) << c.from << (c.shift ? " back" : "");
    EXPECT_EQ(fresh, code);  // a menu made new gets it too
    EXPECT_EQ(frame, (code << 5) | 1);
    EXPECT_EQ(head, (code << 5) | 5);     // the head line reversed
    EXPECT_EQ(field, (code << 5) | 1);    // the title is edited in the new colour
    std::string file = get("COLOUR.MNU");
    EXPECT_EQ(static_cast<uint8_t>(file[1239]), code);
    EXPECT_EQ(static_cast<uint8_t>(file[1240]), 0xFF);
  }
}

// The colour change draws row 24 again with the label set unchanged: the
// labels stay as they are, but columns 7-8 are blanked in white, which
// takes the reversed first cell of f1's label.
TEST_F(EditKeys, AColourChangeBlanksColumns7And8OfTheLabelRowInWhite) {
  std::string before, after;
  uint8_t attrs[80] = {};
  then([&] {
    before = test::picture(6, 24, 79, 24);
    platform::type_key(platform::PcKey::F6, false);
  });
  then([&] {
    after = test::picture(6, 24, 79, 24);
    for (int c = 0; c < 80; ++c) attrs[c] = headless::attribute_at(c, 24);
    test::keys("<F3><F3>");
  });
  run({"FIRST"});
  EXPECT_EQ(after, before);
  EXPECT_EQ(after, "   登録  項消去 前項目 ｆキー 子プロ   色変更 前画面 次画面         形式  \n");
  const std::pair<int, uint8_t> cells[] = {{7, 0xE1}, {8, 0xE1}, {9, 0xE5}, {13, 0xE5}, {14, 0xE1}, {15, 0xE5}};
  for (auto [col, attr] : cells) EXPECT_EQ(attrs[col], attr) << col;
}

TEST_F(EditKeys, TypedTitleIsNotStoredByF8AndTheChangesAreGone) {
  std::string title_there, back;
  then("<DN><CLR>CHANGED<RET>");  // stored in the model, never registered
  then("<F3><F3><CLR>TYPED<F8>");  // back to the title, typed, on to SECOND
  then([&] {
    title_there = menu.file.header.title;
    EXPECT_EQ(tool::stack_depth, 1);
    test::keys("<F7>");
  });
  then([&] {
    back = std::string(menu.file.header.title) + "|" + menu.file.body.item_header[0];
    test::keys("<F3><F3>");
  });
  run({"FIRST"});
  EXPECT_EQ(title_there, sj("二番目"));
  EXPECT_EQ(back, sj("最初") + "|HEAD1");  // loaded again from its file
}

// Row 23 as the PC-98 program left it: the messages' 69 cells take the
// "Z" of the full-screen layout's version (a save, the directory window);
// the menu directory puts back the row it found when it started, also after
// the colour or the layout changed while it was edited.
TEST_F(EditKeys, Row23AfterASaveTheDirectoryWindowAndTheMenuDirectory) {
  write_menu("GREEN", {"緑", "A:\\", "", 4, {}});
  struct Case {
    std::vector<std::string> args;
    const char* keys;  // ending on the title, the menu directory or the prompt
    const char* row23;  // columns 68-78
    uint8_t attr;       // of column 68
    uint8_t attr_after; // of column 69
  } cases[] = {
      {{"/F"}, "<F1>", " ORVE V2.54", 0xE1, 0x81},            // the saver's line, cleared in the data colour
      {{"/F"}, "<F3><F6><ESC>", " ORVE V2.54", 0xC1, 0x81},   // the prompt's directory window
      {{"/F"}, "<RET><F6><RET>", "ZORVE V2.54", 0x81, 0x81},  // the row from before the colour changed
      {{}, "<RET><F10><RET>", "           ", 0xE1, 0xE1},     // the window layout's row 23, blank
  };
  for (const Case& c : cases) {
    std::string row23;
    uint8_t attr = 0, attr_after = 0;
    then(c.keys);
    then([&] {
      row23 = test::picture(68, 23, 78, 23);
      attr = headless::attribute_at(68, 23);
      attr_after = headless::attribute_at(69, 23);
      test::keys(way_out(tool::edit_position));
    });
    std::vector<std::string> args = c.args;
    args.push_back("GREEN");
    run(args);
    EXPECT_EQ(row23, std::string(c.row23) + "\n") << c.keys;
    EXPECT_EQ(attr, c.attr) << c.keys;
    EXPECT_EQ(attr_after, c.attr_after) << c.keys;
    fresh_machine();
  }
}

struct Dropped {
  const char* what;
  const char* path;
  const char* typed_then;  // typed text, then a key that does not move
  const char* (*field)();
  const char* kept;
};

TEST_F(EditKeys, TypedTextIsDroppedByEveryKeyButEnter) {
  const Dropped cases[] = {
      {"title, TAB", "", "XYZ<TAB>", [] { return static_cast<const char*>(menu.file.header.title); }, "最初"},
      {"title, f10", "", "XYZ<F10>", [] { return static_cast<const char*>(menu.file.header.title); }, "最初"},
      {"next menu, f1", "<RET><RET>", "XY<F1>", [] { return static_cast<const char*>(menu.file.body.next_menu); },
       "SECOND"},
      {"header, f8", "<DN>", "XYZ<F8>", [] { return static_cast<const char*>(menu.file.body.item_header[0]); },
       "HEAD1"},
      {"header, ESC", "<DN>", "XYZ<ESC>", [] { return static_cast<const char*>(menu.file.body.item_header[0]); },
       "HEAD1"},
      {"directory, f5", "<DN><RET>", "\\XYZ<F5>", [] { return static_cast<const char*>(menu.item_dir_text[0]); }, ""},
      {"command, TAB", "<DN><RET><RET>", "XYZ<TAB>", [] { return static_cast<const char*>(menu.item_command_text[0]); },
       "CMD1"},
  };
  for (const Dropped& c : cases) {
    int beeps = headless::beep_count();
    std::string in_model;
    then(std::string(c.path) + c.typed_then);
    then([&] {
      test::keys("<RET>");  // Enter now stores what the field shows again: the old text
    });
    then([&] {
      in_model = c.field();
      test::keys(way_out(tool::edit_position));
    });
    run({"FIRST"});
    EXPECT_EQ(in_model, sj(c.kept)) << c.what;
    EXPECT_EQ(headless::beep_count() - beeps, 0) << c.what;
  }
}

struct Cleared {
  const char* what;
  const char* path;
  const char* (*field)();
  bool stored;  // Enter takes the empty text
};

TEST_F(EditKeys, F2EmptiesTheFieldAndEnterStoresIt) {
  const Cleared cases[] = {
      {"title", "", [] { return static_cast<const char*>(menu.file.header.title); }, true},
      {"menu directory", "<RET>", [] { return static_cast<const char*>(menu.file.header.menu_dir); }, false},
      {"header", "<DN>", [] { return static_cast<const char*>(menu.file.body.item_header[0]); }, true},
      {"command", "<DN><RET><RET>", [] { return static_cast<const char*>(menu.item_command_text[0]); }, true},
  };
  for (const Cleared& c : cases) {
    int beeps = headless::beep_count();
    std::string shown, column, in_model;
    then(std::string(c.path) + "<F2>");
    then([&] {
      shown = test::picture(14, 2, 17, 2) + test::picture(5, 3, 8, 3) + test::picture(0, 23, 3, 23);
      column = test::picture(26, 3, 37, 3);
      test::keys("<RET>");
    });
    then([&] {
      in_model = c.field();
      test::keys(way_out(tool::edit_position));
    });
    run({"FIRST"});
    EXPECT_EQ(in_model.empty(), c.stored) << c.what;
    EXPECT_EQ(headless::beep_count() - beeps, c.stored ? 0 : 1) << c.what;  // an empty menu directory is refused
    if (std::string(c.what) == "command") {
      EXPECT_EQ(column, std::string(12, ' ') + "\n");  // the second column is blanked too
      EXPECT_EQ(shown.substr(shown.size() - 5), "    \n");
    }
  }
}

TEST_F(EditKeys, F10EditsTheFieldAtItsPlaceInTheOtherLayout) {
  uint8_t attr = 0;
  std::string field;
  then("<F10>X");
  then([&] {
    EXPECT_EQ(tool::layout, 1);
    field = test::picture(13, 0, 20, 0);
    attr = headless::attribute_at(13, 0);
    test::keys("<RET>");
  });
  then([&] {
    EXPECT_EQ(std::string(menu.file.header.title), "X" + sj("最初"));
    test::keys(way_out(tool::edit_position));
  });
  run({"FIRST"});
  EXPECT_EQ(field, "X最初   \n");
  EXPECT_EQ(attr, 0xE5);
}

TEST_F(EditKeys, F7AndF8WalkTheChainFromTheHeadFieldsAndBeepAtItsEnds) {
  std::vector<std::string> seen;
  auto look = [&] {
    seen.push_back(std::string(tool::menu_name) + " " + std::to_string(tool::stack_depth) + " " +
                   std::to_string(headless::beep_count()));
  };
  then("<F7>");  // depth 0: refused
  then(look);
  then("<RET><F8>");  // from the menu directory on to SECOND
  then(look);
  then("<RET><RET><F8>");  // SECOND has no next menu: refused on the next-menu field
  then(look);
  then("<F7>");  // back, from the next-menu field where the refusal left the cursor
  then(look);
  then("<F3><F3>");
  run({"FIRST"});
  EXPECT_EQ(seen, (std::vector<std::string>{"FIRST 0 1", "SECOND 1 1", "SECOND 1 2", "FIRST 0 2"}));
}

// f4 and f10 of the command and of the head fields open editors of their
// own (tests/tool/editor_keys_test.cpp); elsewhere they do nothing.
TEST_F(EditKeys, NoImportOrCommandEditorOutsideACommand) {
  struct Key {
    const char* path;
    const char* key;
    int beeps;
  } cases[] = {
      {"<DN>", "<F4>", 0},        // no f4 on a header
      {"<DN><RET>", "<F10>", 0},  // no f10 on a directory
  };
  for (const Key& k : cases) {
    int beeps = headless::beep_count();
    int position = -1;
    then(std::string(k.path) + k.key);
    then([&] {
      position = tool::edit_position;
      test::keys(way_out(position));
    });
    run({"FIRST"});
    EXPECT_EQ(headless::beep_count() - beeps, k.beeps) << k.path << k.key;
    EXPECT_NE(position, 0) << k.path << k.key;
  }
}

}  // namespace
}  // namespace tool_test
