// f4 and f10 in the running menu tool: the command editor and the text
// import from an item's command, with the result in the item at once and in
// the file after f1; the function-key editor from the title, the menu
// directory and the next menu, and the menu drawn again on the same field.
#include <gtest/gtest.h>

#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/command_keys_fixture.h"
#include "tool/zorve_state.h"

namespace cmdkeys_test {

namespace {

using menufile::menu;

class EditorKeys : public CommandKeysTest {
 protected:
  void SetUp() override {
    CommandKeysTest::SetUp();
    write_menu("TOOLS", {"道具", "A:\\", "", 5, {{"整理", "CD \\TOOLS&RUN.BAT&ECHO X"}, {"次", "DIR"}}});
  }
  // The command of item 0 as the file holds it.
  static std::string command_in_file() {
    menufile::load_menu("TOOLS");
    return menu.item_command_text[0];
  }
};

// From the command of item 0 back to the prompt and out.
constexpr const char* kOut = "<F3><F3><F3><F3><F3>";

TEST_F(EditorKeys, F10OnACommandEditsItInTheCommandEditor) {
  std::string row23, column, in_model;
  int16_t position = 0;
  then("<DN><RET><RET>");
  then("<F10>");
  then("<DN><SR> /Q");
  then("<F10>");
  then([&] {
    row23 = rows(23, 23);
    column = test::picture(26, 3, 37, 3);
    in_model = menu.item_command_text[0];
    position = tool::edit_position;
  });
  then(std::string("<F1>") + kOut);
  run_zorve({"TOOLS"});
  EXPECT_EQ(in_model, "CD \\TOOLS&RUN.BAT /Q&ECHO X");
  EXPECT_EQ(row23.substr(0, 27), in_model);
  EXPECT_EQ(column, "CD \\TOOLS&RU\n");
  EXPECT_EQ(position, 7);
  EXPECT_EQ(command_in_file(), "CD \\TOOLS&RUN.BAT /Q&ECHO X");
}

TEST_F(EditorKeys, F4OnACommandImportsAFile) {
  put("STEPS.TXT", "ECHO 1\r\nECHO 2\r\nECHO 3\r\n");
  std::string in_model;
  then("<DN><RET><RET>");
  then("<F4>");
  then("STEPS.TXT<RET>");
  then([&] { in_model = menu.item_command_text[0]; });
  then(std::string("<F1>") + kOut);
  run_zorve({"TOOLS"});
  EXPECT_EQ(in_model, "ECHO 1&ECHO 2&ECHO 3");
  EXPECT_EQ(command_in_file(), "ECHO 1&ECHO 2&ECHO 3");
}

TEST_F(EditorKeys, F4OnTheHeadFieldsOpensTheFunctionKeyEditor) {
  struct Case {
    const char* path;
    int position;
    const char* name;
  } cases[] = {
      {"", 1, " ﾀｲﾄﾙ "},
      {"<RET>", 2, "ＤＩＲ"},
      {"<RET><RET>", 3, "次ﾒﾆｭｰ"},
  };
  for (const Case& c : cases) {
    std::string editor_title, head, labels;
    int16_t position = 0;
    then(std::string(c.path) + "<F4>");
    then([&] { editor_title = rows(0, 0); });
    then("<F3>");
    then([&] {
      position = tool::edit_position;
      head = test::picture(1, 2, 77, 2);
      labels = rows(24, 24);
    });
    std::string out;
    for (int i = 0; i <= c.position; ++i) out += "<F3>";  // back to the title, the prompt and out
    then(out);
    run_zorve({"TOOLS"});
    EXPECT_EQ(editor_title.substr(0, 36), "　ファンクションキー定義") << c.path;
    EXPECT_EQ(position, c.position) << c.path;
    std::string counter = c.position == 2 ? "00" : "  ";  // the menu directory's, while it is edited
    EXPECT_EQ(head, "│[TOOLS   ] [道具                          ]  [A:\\             ]" + counter + "[        ]│\n")
        << c.path;
    EXPECT_EQ(labels, std::string(c.name) +
                          "   登録  項消去 前項目 ｆキー 子プロ   色変更 前画面 次画面         形式  \n")
        << c.path;
  }
}

}  // namespace
}  // namespace cmdkeys_test
