// The mode keys of the menu tool, one table a mode and one for what modes
// share. Each names the keys that end the field's input and what the mode
// then does, and the cursor-left key, which goes back a field at the
// start of the text. Keys that start the input again drop what was typed.
#include "tool/key_maps.h"

#include "sjis/literal.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

using K = screen::MapKey;
using Row = screen::KeyMapRow;

constexpr const char* kDropTyping = "入力を取り消す"_sj;
constexpr const char* kLeftToPrevious = "1文字左へ（先頭では前の欄へ）"_sj;
constexpr const char* kShell = "子プロ：シェルを起動する"_sj;
constexpr const char* kPreviousMenu = "前画面：前のメニューへ"_sj;
constexpr const char* kNextMenu = "次画面：次のメニューへ"_sj;
constexpr const char* kLayout = "形式：画面の形式を切り換える"_sj;

constexpr Row kPromptRows[] = {
    {K::Return, "このメニューを読み込む"_sj},
    {K::F3, "終了：ZORVE を終える"_sj},
    {K::F5, kShell},
    {K::F6, "DIR 変：カレントディレクトリを変える"_sj},
    {K::F7, kPreviousMenu},
    {K::F8, kNextMenu},
    {K::F10, kLayout},
    {K::Home, kDropTyping},
    {K::Esc, kDropTyping},
};

// The title, the menu directory and the next menu.
constexpr Row kHeadShared[] = {
    {K::Down, "項目１のヘッダへ"_sj},
    {K::F1, "登録：メニューファイルに書き込む"_sj},
    {K::F2, "項消去：この欄を空にする"_sj},
    {K::F4, "ｆキー：ファンクションキーの定義"_sj},
    {K::F5, kShell},
    {K::F6, "色変更：メニューの色を変える"_sj},
    {K::ShiftF6, "色変更：色を逆の順に変える"_sj},
    {K::F7, kPreviousMenu},
    {K::F8, kNextMenu},
    {K::F10, kLayout},
};

constexpr Row kTitleRows[] = {
    {K::Return, "確定して次の欄へ"_sj},
    {K::Left, "1文字左へ（先頭ではファイル名の入力へ）"_sj},
    {K::Bs, "1文字左へ（先頭ではファイル名の入力へ）"_sj},
    {K::F3, "前項目：ファイル名の入力へ"_sj},
    {K::Home, kDropTyping},
    {K::Esc, kDropTyping},
};

// A scrolling field: HOME does nothing there, and ESC, TAB and up end the
// input, which then starts again.
constexpr Row kMenuDirRows[] = {
    {K::Return, "確定して次の欄へ"_sj},
    {K::Left, kLeftToPrevious},
    {K::Bs, kLeftToPrevious},
    {K::F3, "前項目：タイトルへ"_sj},
    {K::Esc, kDropTyping},
    {K::Tab, kDropTyping},
    {K::Up, kDropTyping},
};

constexpr Row kNextMenuRows[] = {
    {K::Return, "確定して項目１へ"_sj},
    {K::Left, kLeftToPrevious},
    {K::Bs, kLeftToPrevious},
    {K::F3, "前項目：ディレクトリへ"_sj},
    {K::Home, kDropTyping},
    {K::Esc, kDropTyping},
};

// An item's header, directory and command.
constexpr Row kItemShared[] = {
    {K::Left, kLeftToPrevious},
    {K::Bs, kLeftToPrevious},
    {K::Down, "次の項目のヘッダへ"_sj},
    {K::Up, "前の項目へ"_sj},
    {K::F1, "登録：メニューファイルに書き込む"_sj},
    {K::F2, "項消去：この欄を空にする"_sj},
    {K::F5, kShell},
    {K::F6, "挿入：空の項目を挿入する"_sj},
    {K::F7, "削除：項目を削除して保存する"_sj},
    {K::F8, "保存：項目を保存する"_sj},
    {K::F9, "複写：保存した項目を挿入する"_sj},
    {K::Esc, kDropTyping},
};

constexpr Row kHeaderRows[] = {
    {K::Return, "確定してディレクトリへ"_sj},
    {K::F3, "前項目：タイトルへ"_sj},
    {K::Home, kDropTyping},
};

constexpr Row kItemDirRows[] = {
    {K::Return, "確定してコマンドへ"_sj},
    {K::F3, "前項目：ヘッダへ"_sj},
    {K::Tab, kDropTyping},
};

constexpr Row kCommandRows[] = {
    {K::Return, "確定して次の項目へ"_sj},
    {K::F3, "前項目：ディレクトリへ"_sj},
    {K::F4, "ﾌｧｲﾙ：テキストファイルを読み込む"_sj},
    {K::F10, "ｴﾃﾞｨﾀ：コマンド・エディタで編集する"_sj},
    {K::Tab, kDropTyping},
};

constexpr screen::ModeKeys kPrompt = {"ファイル名の入力"_sj, kPromptRows};
constexpr screen::ModeKeys kTitle = {"メニューのタイトル"_sj, kTitleRows, kHeadShared};
constexpr screen::ModeKeys kMenuDir = {"メニューのディレクトリ"_sj, kMenuDirRows, kHeadShared};
constexpr screen::ModeKeys kNextMenuField = {"次のメニュー"_sj, kNextMenuRows, kHeadShared};
constexpr screen::ModeKeys kHeader = {"項目のヘッダ"_sj, kHeaderRows, kItemShared};
constexpr screen::ModeKeys kItemDir = {"項目のディレクトリ"_sj, kItemDirRows, kItemShared};
constexpr screen::ModeKeys kCommand = {"項目のコマンド"_sj, kCommandRows, kItemShared};

// The function-key editor: f1 writes ZORVA.CNF, f3 goes back to the menu.
constexpr Row kFunctionKeyShared[] = {
    {K::F1, "登録：ZORVA.CNF に書き込む"_sj},
    {K::F2, "項消去：この欄を空にする"_sj},
    {K::F3, "ﾒﾆｭｰ：メニューの編集に戻る"_sj},
    {K::Esc, kDropTyping},
};

constexpr Row kFunctionKeyLabelRows[] = {
    {K::Return, "確定して文字列へ"_sj},
    {K::Left, "1文字左へ（先頭では前のキーの文字列へ）"_sj},
    {K::Bs, "1文字左へ（先頭では前のキーの文字列へ）"_sj},
    {K::Down, "次のキーのラベルへ"_sj},
    {K::Up, "前のキーのラベルへ"_sj},
    {K::Home, kDropTyping},
};

constexpr Row kFunctionKeyStringRows[] = {
    {K::Return, "確定して次のキーのラベルへ"_sj},
    {K::Left, "1文字左へ（先頭ではラベルへ）"_sj},
    {K::Bs, "1文字左へ（先頭ではラベルへ）"_sj},
    {K::Down, "次のキーの文字列へ"_sj},
    {K::Up, "前のキーの文字列へ"_sj},
    {K::Tab, kDropTyping},
};

constexpr Row kChangeDirectoryRows[] = {
    {K::Return, "このディレクトリに移る"_sj},
    {K::Esc, "中断"_sj},
};

constexpr Row kImportRows[] = {
    {K::Return, "このファイルをコマンドに読み込む"_sj},
    {K::Esc, "中断"_sj},
};

}  // namespace

const screen::ModeKeys kFunctionKeyLabelKeys = {"ファンクションキーのラベル"_sj, kFunctionKeyLabelRows,
                                                kFunctionKeyShared};
const screen::ModeKeys kFunctionKeyStringKeys = {"ファンクションキーの文字列"_sj, kFunctionKeyStringRows,
                                                 kFunctionKeyShared};
const screen::ModeKeys kChangeDirectoryKeys = {"カレントディレクトリ変更"_sj, kChangeDirectoryRows};
const screen::ModeKeys kImportKeys = {"読み込みファイル名"_sj, kImportRows};

const screen::ModeKeys* mode_keys(int position) {
  static constexpr const screen::ModeKeys* kHead[] = {&kPrompt, &kTitle, &kMenuDir, &kNextMenuField};
  static constexpr const screen::ModeKeys* kItem[] = {&kHeader, &kItemDir, &kCommand};
  if (position >= kPromptPosition && position <= kNextMenuPosition) return kHead[position];
  if (is_item_position(position)) return kItem[item_field_of(position)];
  return nullptr;
}

}  // namespace tool
