// Row 24: the insert-mode mark and the function-key labels, one set of ten
// for each kind of field the editor can be on.
#include "config/settings.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

int shown_label_set = 2;

namespace {

constexpr int kLabelCells = 6;

// f1-f10 of each set; each label is 6 bytes.
constexpr const char* kKeyLabelSets[6][10] = {
    // 0: the file-name prompt
    {" 登録 "_sj, "項消去"_sj, " 終了 "_sj, "ｆキー"_sj, "子プロ"_sj, "DIR 変"_sj, "前画面"_sj, "次画面"_sj, "",
     " 形式 "_sj},
    // 1: the title, the menu directory and the next menu
    {" 登録 "_sj, "項消去"_sj, "前項目"_sj, "ｆキー"_sj, "子プロ"_sj, "色変更"_sj, "前画面"_sj, "次画面"_sj, "",
     " 形式 "_sj},
    // 2: an item's header or directory
    {" 登録 "_sj, "項消去"_sj, "前項目"_sj, "", "子プロ"_sj, " 挿入 "_sj, " 削除 "_sj, " 保存 "_sj, " 複写 "_sj, ""},
    // 3: an item's command
    {" 登録 "_sj, "項消去"_sj, "前項目"_sj, " ﾌｧｲﾙ "_sj, "子プロ"_sj, " 挿入 "_sj, " 削除 "_sj, " 保存 "_sj,
     " 複写 "_sj, " ｴﾃﾞｨﾀ"_sj},
    // 4: the function-key editor
    {" 登録 "_sj, "項消去"_sj, " ﾒﾆｭｰ "_sj, "", "", "", "", "", "", ""},
    // 5: the command editor
    {"", "", "", "", "", "", " 削除 "_sj, " 保存 "_sj, " 複写 "_sj, " 戻り "_sj},
};

}  // namespace

int label_set_for(int position) {
  if (position >= kTitlePosition && position < kFirstItemPosition) return 1;
  if (is_item_position(position)) return item_field_of(position) == kCommandField ? 3 : 2;
  if (position == kFunctionKeyPosition) return 4;
  if (position == kCommandEditorPosition) return 5;
  return 0;
}

void show_key_labels() {
  int set = label_set_for(edit_position);
  if (set == shown_label_set) return;
  shown_label_set = set;
  screen::clear_cells(6, kLabelRow, static_cast<uint8_t>(config::settings.data), 74);
  uint8_t attr = static_cast<uint8_t>(config::settings.function);
  for (int a = 0; a < 5; ++a) {
    screen::put_field(8 + 7 * a, kLabelRow, attr, kKeyLabelSets[set][a], kLabelCells);
    screen::put_field(45 + 7 * a, kLabelRow, attr, kKeyLabelSets[set][a + 5], kLabelCells);
  }
}

void draw_row24() {
  screen::clear_cells(0, kLabelRow, screen::kWhite | screen::kReverse, 4);
  screen::clear_cells(7, kLabelRow, screen::kWhite, 2);
  screen::put_text(2, kLabelRow, static_cast<uint8_t>(config::settings.mode), insert_mode == 1 ? "I" : "O");
  show_key_labels();
}

}  // namespace tool
