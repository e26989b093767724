// The key map: which rows a mode's sections give (each key once, the first
// section's text, keys that do the same in one row, the fixed order), the
// general map without a mode, and the table drawn over a copy of the page
// (centred, the page outside it untouched, long texts and long maps cut to
// the screen).
#include "terminal/f12_key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sjis/literal.h"
#include "terminal/glyphs.h"
#include "terminal/key_map_overlay.h"
#include "tests/support/key_map_rows.h"

namespace {

using platform::KeyMap;
using platform::KeyMapRow;
using K = platform::MapKey;

// Shows a map for one test.
struct Shown {
  explicit Shown(const KeyMap& map) : previous(platform::set_key_map(&map)) {}
  ~Shown() { platform::set_key_map(previous); }
  const KeyMap* previous;
};

TEST(KeyMap, EachKeyOnceFromTheFirstSectionThatNamesItInTheShownOrder) {
  constexpr KeyMapRow own[] = {{K::Return, "決定"_sj}, {K::Left, "戻る"_sj}, {K::F2, nullptr}};
  constexpr KeyMapRow shared[] = {{K::Return, "確定"_sj}, {K::Esc, "やめる"_sj}, {K::F1, "登録"_sj},
                                  {K::ShiftF1, "逆"_sj}};
  constexpr KeyMapRow field[] = {{K::Left, "左へ"_sj},   {K::Bs, "戻る"_sj},    {K::Home, "やめる"_sj},
                                 {K::Tab, "やめる"_sj},  {K::Del, "やめる"_sj}, {K::F2, "消す"_sj},
                                 {K::RollUp, "次へ"_sj}};
  KeyMap map{"題"_sj, {own, shared, field}};
  Shown shown(map);
  const std::vector<std::string> want = {
      "F1 | f1 | 登録",
      "Shift+F1 | SHIFT+f1 | 逆",  // a function key's SHIFT form right after it
      "Enter | RETURN | 決定",     // the first section's text
      "Esc, Tab, Home | ESC, TAB, HOME | やめる",  // at most three keys a row
      "←, Backspace | ←, BS | 戻る",
      "PageDown | ROLL UP | 次へ",
      "Delete | DEL | やめる",
  };  // f2: taken out by its first section
  EXPECT_EQ(test::key_map_rows(), want);
  EXPECT_EQ(test::key_map_title(), "題");
}

TEST(KeyMap, WithoutAModeItSaysWhichPcKeyStandsForEachPc98Key) {
  ASSERT_EQ(platform::set_key_map(nullptr), nullptr);
  EXPECT_EQ(test::key_map_title(), "キーの対応");
  std::vector<std::string> rows = test::key_map_rows();
  for (const char* row : {"PageDown | ROLL UP | ロールアップ（先のページへ）", "PageUp | ROLL DOWN | ロールダウン（前のページへ）",
                          "Home | HOME | ホーム", "Shift+Home | CLR | クリア", "F11, End | HELP | ヘルプ",
                          "Backspace | BS | 後退", "Insert | INS | 挿入", "Delete | DEL | 削除"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  }
  KeyMap map{"A", {}};
  EXPECT_EQ(platform::set_key_map(&map), nullptr);
  EXPECT_EQ(platform::set_key_map(nullptr), &map);
}

// A page whose every row is its letter, a-y, in white.
struct Page {
  uint16_t code[platform::kVisibleCells];
  uint16_t attr[platform::kVisibleCells];
  Page() {
    for (int i = 0; i < platform::kVisibleCells; ++i) {
      code[i] = static_cast<uint16_t>('a' + i / platform::kScreenColumns);
      attr[i] = 0xE1;
    }
  }
};

std::string row_of(const platform::ScreenPage& p, int row) {
  return platform::row_text(p.code + row * platform::kScreenColumns, platform::GlyphStyle{});
}

TEST(KeyMapOverlay, DrawnInTheMiddleOfACopyOfThePage) {
  constexpr KeyMapRow rows[] = {{K::Return, "確定"_sj}, {K::RollUp, "次のページへ"_sj}};
  KeyMap map{"テスト"_sj, {rows}};
  Page page;
  platform::ScreenPage out;
  platform::draw_key_map(map, page.code, page.attr, &out);
  std::string box;
  for (int r = 9; r <= 15; ++r) box += row_of(out, r) + "\n";
  auto framed = [](char c, const char* drawn) { return std::string(19, c) + drawn + std::string(20, c) + "\n"; };
  EXPECT_EQ(box, std::string(80, 'j') + "\n" +
                     framed('k', "╭─ キー一覧：テスト ────────────────────╮") +
                     framed('l', "│ PC のキー  PC-98 のキー  はたらき     │") +
                     framed('m', "│ Enter      RETURN        確定         │") +
                     framed('n', "│ PageDown   ROLL UP       次のページへ │") +
                     framed('o', "╰──────────── 何かキーを押すと閉じます ─╯") + std::string(80, 'p') + "\n");
  for (int i = 0; i < platform::kVisibleCells; ++i) {
    int row = i / platform::kScreenColumns, col = i % platform::kScreenColumns;
    bool inside = row >= 10 && row <= 14 && col >= 19 && col <= 59;
    if (!inside) {
      ASSERT_TRUE(out.code[i] == page.code[i] && out.attr[i] == page.attr[i]) << row << "," << col;
    }
  }
  EXPECT_EQ(out.attr[10 * 80 + 21], 0xA5);  // the title, reversed cyan
  EXPECT_EQ(out.attr[12 * 80 + 21], 0xC1);  // the PC key, yellow
}

TEST(KeyMapOverlay, ALongMapAndALongTextStayOnTheScreen) {
  std::vector<std::string> texts;
  for (int k = 0; k < platform::kMapKeyCount; ++k) texts.push_back("key " + std::to_string(k));
  // 38 kanji: more than the table's text column holds, which cuts it
  // between two of them.
  texts[0] = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八"_sj;
  std::vector<KeyMapRow> rows;
  for (int k = 0; k < platform::kMapKeyCount; ++k) rows.push_back({static_cast<K>(k), texts[k].c_str()});
  KeyMap map{"長い"_sj, {rows}};
  Page page;
  platform::ScreenPage out;
  platform::draw_key_map(map, page.code, page.attr, &out);
  EXPECT_EQ(out.code[0], 0x9C);                 // the corners in the screen's corners
  EXPECT_EQ(out.code[79], 0x9D);
  EXPECT_EQ(out.code[24 * 80], 0x9E);
  EXPECT_EQ(out.code[24 * 80 + 79], 0x9F);
  EXPECT_EQ(row_of(out, 2).substr(0, 8), "│ F1  ");  // the first key row
  int key_rows = 1;
  for (int r = 3; r <= 23; ++r) key_rows += row_of(out, r).find("key ") != std::string::npos;
  EXPECT_EQ(key_rows, platform::kKeyMapRows);  // the rest of the 37 keys are not shown
  int kanji = 0;
  for (int col = 0; col < 79; ++col) {
    uint16_t w = out.code[2 * 80 + col];
    if ((w >> 8) != 0 && !platform::is_right_half(w)) {
      ++kanji;
      ASSERT_EQ(out.code[2 * 80 + col + 1], w | 0x80) << "half a kanji at " << col;
    }
  }
  EXPECT_GT(kanji, 20);
  EXPECT_LT(kanji, 38);
  EXPECT_EQ(out.code[2 * 80 + 79], 0x96);  // the frame, after the cut text
}

}  // namespace
