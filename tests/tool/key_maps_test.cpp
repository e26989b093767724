// What the key map (F12) says in each mode of the menu tool: every function
// key it names does what row 24 labels it (the command editor: what its
// help line says), a labelled key is never left out, the keys that move
// between fields say where they go, and the map of the mode that opened an
// editor is back when the editor ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/key_map_rows.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"

namespace tool_test {

namespace {

// A mode as the key map showed it, with row 24 at that moment.
struct Seen {
  std::string title;
  std::vector<std::string> rows;
  std::string f_actions[10];
  std::string labels[10];
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

Seen look() {
  Seen s;
  s.title = test::key_map_title();
  s.rows = test::key_map_rows();
  for (int f = 0; f < 10; ++f) {
    s.f_actions[f] = test::key_map_action("f" + std::to_string(f + 1));
    int col = f < 5 ? 8 + 7 * f : 45 + 7 * (f - 5);
    s.labels[f] = trimmed(test::picture(col, 24, col + 5, 24));
  }
  return s;
}

bool has_row(const Seen& s, const std::string& row) {
  for (const std::string& r : s.rows) {
    if (r == row) return true;
  }
  return false;
}

struct Mode {
  const char* keys;   // from the mode before
  const char* title;
  std::vector<std::string> rows;  // among the rows shown
  std::vector<int> idle_labels;   // labelled function keys that do nothing here
};

class KeyMaps : public ZorveTest {};

TEST_F(KeyMaps, EachModeSaysWhatItsKeysDoThere) {
  const Mode modes[] = {
      {"", "メニューのタイトル",
       {"←, Backspace | ←, BS | 1文字左へ（先頭ではファイル名の入力へ）", "↓ | ↓ | 項目１のヘッダへ",
        "Esc, Home | ESC, HOME | 入力を取り消す", "Shift+F6 | SHIFT+f6 | 色変更：色を逆の順に変える",
        "Shift+Home | CLR | 入力欄を空にする"},
       {}},
      // A scrolling field: HOME does nothing, ESC, TAB and up start it again.
      {"<RET>", "メニューのディレクトリ",
       {"Esc, Tab, ↑ | ESC, TAB, ↑ | 入力を取り消す", "F3 | f3 | 前項目：タイトルへ"}, {}},
      {"<RET>", "次のメニュー", {"Enter | RETURN | 確定して項目１へ"}, {}},
      {"<RET>", "項目のヘッダ", {"Enter | RETURN | 確定してディレクトリへ", "↑ | ↑ | 前の項目へ"}, {}},
      {"<RET>", "項目のディレクトリ", {"Enter | RETURN | 確定してコマンドへ"}, {}},
      {"<RET>", "項目のコマンド", {"Esc, Tab | ESC, TAB | 入力を取り消す"}, {}},
      {"<F10>", "コマンド・エディタ",
       {"PageDown | ROLL UP | 次のページへ", "PageUp | ROLL DOWN | 前のページへ", "Esc | ESC | 中断：編集をやめて元のまま戻る"},
       {}},
      {"<ESC>", "項目のコマンド", {}, {}},  // the field's map again after the editor
      {"<F3><F3><F3><F4>", "ファンクションキーのラベル", {"↑ | ↑ | 前のキーのラベルへ"}, {}},
      {"<RET>", "ファンクションキーの文字列", {"Enter | RETURN | 確定して次のキーのラベルへ"}, {}},
      {"<F3>", "メニューのタイトル", {}, {}},
      {"<F3>", "ファイル名の入力", {"Enter | RETURN | このメニューを読み込む"}, {0, 1, 3}},
  };
  std::vector<Seen> seen;
  for (const Mode& m : modes) {
    if (*m.keys) then(m.keys);
    then([&] { seen.push_back(look()); });
  }
  then("<F3>");
  EXPECT_EQ(run({"MAIN"}), 1);
  ASSERT_EQ(seen.size(), std::size(modes));
  // The command editor's labels on row 24 are the menu tool's; its own
  // help line names its keys.
  const std::string kEditorHelp[10] = {"ﾌｧｨﾙ", "", "", "", "", "", "削除", "保存", "複写", "終了"};
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    const Mode& m = modes[i];
    SCOPED_TRACE(m.title);
    EXPECT_EQ(s.title, m.title);
    for (const std::string& row : m.rows) EXPECT_TRUE(has_row(s, row)) << row;
    bool editor = s.title == "コマンド・エディタ";
    for (int f = 0; f < 10; ++f) {
      const std::string& label = editor ? kEditorHelp[f] : s.labels[f];
      const std::string& action = s.f_actions[f];
      bool idle = std::find(m.idle_labels.begin(), m.idle_labels.end(), f) != m.idle_labels.end();
      if (!action.empty()) {
        EXPECT_EQ(action.substr(0, label.size() + 3), label + "：") << "f" << f + 1 << ": " << action;
      } else {
        EXPECT_TRUE(label.empty() || idle) << "f" << f + 1 << " labelled " << label << " is not in the map";
      }
    }
  }
}

}  // namespace

}  // namespace tool_test
