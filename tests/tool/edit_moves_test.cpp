// The field cursor: every row of the table of moves, pressed in the running
// menu tool, with the wrapping from the last item to the first and back,
// and the label row that follows the cursor.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/key_script.h"
#include "tests/tool/edit_paths.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

struct Move {
  int from;
  const char* key;
  int to;
};

class EditMoves : public ZorveTest {
 protected:
  void SetUp() override {
    ZorveTest::SetUp();
    write_menu("MOVES", {"移動", "A:\\", "", 5, {}});
  }
  // Presses the key on the position and returns where the cursor is when
  // the editor waits again.
  int moved(int from, const std::string& key) {
    int at = -1;
    then(path_to(from) + key);
    then([&] {
      at = tool::edit_position;
      test::keys(way_out(at));
    });
    run({"MOVES"});
    return at;
  }
};

TEST_F(EditMoves, EveryRowOfTheTable) {
  const Move moves[] = {
      // title
      {1, "<RET>", 2}, {1, "<L>", 0}, {1, "<F3>", 0}, {1, "<DN>", 5}, {1, "<U>", 1},
      // menu directory
      {2, "<RET>", 3}, {2, "<L>", 1}, {2, "<F3>", 1}, {2, "<DN>", 5}, {2, "<U>", 2},
      // next menu: Enter passes 4 on to the header of item 0
      {3, "<RET>", 5}, {3, "<L>", 2}, {3, "<F3>", 2}, {3, "<DN>", 5},
      // headers of items 0, 5 and 19
      {5, "<RET>", 6}, {5, "<L>", 5}, {5, "<F3>", 1}, {5, "<DN>", 8}, {5, "<U>", 62},
      {20, "<RET>", 21}, {20, "<L>", 19}, {20, "<F3>", 1}, {20, "<DN>", 23}, {20, "<U>", 17},
      {62, "<RET>", 63}, {62, "<L>", 61}, {62, "<DN>", 5}, {62, "<U>", 59},
      // directories of items 0, 3 and 19
      {6, "<RET>", 7}, {6, "<L>", 5}, {6, "<F3>", 5}, {6, "<DN>", 8}, {6, "<U>", 63},
      {15, "<RET>", 16}, {15, "<L>", 14}, {15, "<F3>", 14}, {15, "<DN>", 17}, {15, "<U>", 11},
      {63, "<DN>", 5}, {63, "<U>", 59},
      // commands of items 0, 3 and 19
      {7, "<RET>", 8}, {7, "<L>", 6}, {7, "<F3>", 6}, {7, "<DN>", 8}, {7, "<U>", 64},
      {16, "<RET>", 17}, {16, "<L>", 15}, {16, "<F3>", 15}, {16, "<DN>", 17}, {16, "<U>", 11},
      {64, "<RET>", 5}, {64, "<L>", 63}, {64, "<DN>", 5}, {64, "<U>", 59},
      // keys that move nothing
      {5, "<TAB>", 5}, {6, "<TAB>", 6}, {7, "<ESC>", 7}, {3, "<U>", 3},
  };
  for (const Move& m : moves) {
    EXPECT_EQ(moved(m.from, m.key), m.to) << "from " << m.from << " with " << m.key;
  }
}

TEST_F(EditMoves, LabelsFollowTheCursor) {
  std::string title, header, wrapped, command;
  then([&] { title = rows(24, 24); });
  then("<DN>");
  then([&] { header = rows(24, 24); });
  then("<RET><RET>");
  then([&] { command = rows(24, 24); });
  then("<U><DN>");  // up to the command of item 19, down to the header of item 0
  then([&] {
    wrapped = rows(24, 24);
    EXPECT_EQ(tool::edit_position, 5);
  });
  then("<F3><F3><F3>");
  run({"MOVES"});
  EXPECT_EQ(title, " ﾀｲﾄﾙ    登録  項消去 前項目 ｆキー 子プロ   色変更 前画面 次画面         形式  \n");
  EXPECT_EQ(header, "ヘッダ   登録  項消去 前項目        子プロ    挿入   削除   保存   複写         \n");
  EXPECT_EQ(command, " ｺﾏﾝﾄﾞ   登録  項消去 前項目  ﾌｧｲﾙ  子プロ    挿入   削除   保存   複写   ｴﾃﾞｨﾀ \n");
  EXPECT_EQ(wrapped, header);  // the header of item 0 after the wrap shows its own labels
}

}  // namespace
}  // namespace tool_test
