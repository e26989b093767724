// The contents of the example files.
#include "examples/example_files.h"

#include <cstring>

#include "config/config_file.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace examples {

namespace {

using namespace menufile;
namespace clib = platform::clib;

// --- ZORVA.CNF -----------------------------------------------------------------

constexpr const char* kSettings[] = {
    "title    =5", "memory   =7", "alart    =3", "data     =7", "history  =4", "editor   =5", "function =7",
    "retract  =4", "shiftkey =5", "mode     =5", "column   =6", "alart_lim=300", "retract_t=2",
};

// One function key as plain text. The entries of kKeys are matched to keys purely by position, so
// moving one gives its label and string to another key.
struct KeyDefinition {
  const char* label;
  const char* string;
};

// f1-f10, then SHIFT+f1-SHIFT+f10.
constexpr KeyDefinition kKeys[] = {
    {"ﾍﾙﾌﾟ"_sj, "HELP"},         {" DIR "_sj, "DIR /W"},       {"ﾀｲﾌﾟ"_sj, "TYPE "},
    {"ｺﾋﾟｰ"_sj, "COPY "},        {"ｻｸｼﾞｮ"_sj, "DEL "},         {"  CD"_sj, "CD \\"},
    {"ﾒﾆｭｰ"_sj, "ZORVA"},        {"ｴﾃﾞｨﾀ"_sj, "ZORVE MAIN"},   {"ﾊﾞｯﾁ"_sj, "EDIT A:\\AUTOEXEC.BAT"},
    {"ｼｭｳﾘｮｳ"_sj, "EXIT"},       {"日付"_sj, "DATE"},           {"時刻"_sj, "TIME"},
    {"ﾒﾓﾘ"_sj, "MEM /C"},        {"ﾎﾞﾘｭｰﾑ"_sj, "VOL"},         {"ﾁｪｯｸ"_sj, "CHKDSK"},
    {"ﾂﾘｰ"_sj, "TREE \\ /F"},    {"ｸﾘｱ"_sj, "CLS"},            {"ﾊﾟｽ"_sj, "PATH"},
    {"ｴｺｰ"_sj, "ECHO \"ZORVA\""}, {"版"_sj, "VER"},
};

// Fills the global tables of the config module and lets write_config turn them into the file.
// Whatever path, setting lines and key definitions the process held before are overwritten, so
// this belongs in a program that has no configuration of its own to keep.
int write_configuration() {
  sjis::copy_text(config::config_path, sizeof config::config_path, "ZORVA.CNF");
  // The count doubles as the write index below: it must start at 0, or the lines would be added
  // behind those already in the table. After the loop it is 13, one for each entry of kSettings.
  config::setting_line_count = 0;
  for (const char* s : kSettings) sjis::copy_text(config::setting_lines[config::setting_line_count++], config::kSettingLineSize, s);
  // kKeys takes its length from its initialiser, so nothing checks it against kKeyDefinitions. It
  // has to keep at least that many entries, or this loop reads past its end.
  for (int k = 0; k < config::kKeyDefinitions; ++k) {
    sjis::copy_text(config::key_labels[k], config::kKeyLabelSize, kKeys[k].label);
    sjis::copy_text(config::key_strings[k], config::kKeyStringSize, kKeys[k].string);
  }
  return config::write_config();
}

// --- the menus ---------------------------------------------------------------------

struct Item {
  // An entry written as {} in kMenus leaves all three pointers null; write_menu stores such fields
  // as empty strings.
  const char* header;
  const char* dir;
  const char* command;
};

// One menu of the chain. Its name is also used in other menus' next fields, in item commands such
// as "ZORVA MAIN2" and, with .MNU added, in kFiles, so a rename has to reach all of them.
struct ExampleMenu {
  const char* name;
  const char* title;
  // The name of the following menu; MAIN leads to MAIN2 and that to MAIN3, whose empty string ends
  // the chain.
  const char* next;
  int colour;
  // The index is the item's place in the menu, which is why gaps are spelled out as {}. In MAIN
  // eight items take 0 to 7, two {} leave 8 and 9 empty, and the entry for the game menu lands on
  // 10.
  Item items[kItemCount];
};

const ExampleMenu kMenus[] = {
    {"MAIN", "メインメニュー"_sj, "MAIN2", 5,
     {{"ワープロ"_sj, "A:\\APPS\\WORD", "CD \\APPS\\WORD&WORD /S=A:\\DOC&CD \\"},
      {"表計算"_sj, "A:\\APPS\\CALC", "CD \\APPS\\CALC&CALC /M&CD \\"},
      {"データベース"_sj, "A:\\APPS\\CARD", "CD \\APPS\\CARD&CARD ADDRESS.DAT /SORT=NAME /VIEW=LIST&CD \\"},
      {"通信ソフト"_sj, "A:\\COMM", "CD \\COMM&TERM /B=9600 /P=N81 /LOG=A:\\COMM\\LOG\\TODAY.LOG /DIAL=0312345678&CD \\"},
      {"ファイル整理"_sj, "", "FILER A:\\"},
      {"ディスク検査"_sj, "", "CHKDSK A: /V&PAUSE"},
      {"日付と時刻"_sj, "", "DATE&TIME"},
      {"メモ帳"_sj, "A:\\DOC", "EDIT A:\\DOC\\MEMO.TXT"},
      {},
      {},
      {"ゲームメニューへ"_sj, "", "ZORVA MAIN3"},
      {"ツールメニューへ"_sj, "", "ZORVA MAIN2"},
      {},
      {},
      {},
      {},
      {},
      {},
      {"メニューの編集"_sj, "", "ZORVE MAIN"},
      {"ＤＯＳに戻る"_sj, "", "EXIT"}}},
    {"MAIN2", "ツールメニュー"_sj, "MAIN3", 4,
     {{"圧縮と展開"_sj, "A:\\TOOLS\\ARC", "CD \\TOOLS\\ARC&ARC A A:\\BACKUP\\DOC.ARC A:\\DOC\\*.*&CD \\"},
      {"バックアップ"_sj, "A:\\TOOLS", "XCOPY A:\\DOC B:\\DOC /S /E&ECHO バックアップが終わりました&PAUSE"_sj},
      {"ディレクトリ一覧"_sj, "", "TREE A:\\ /F | MORE"},
      {"環境変数"_sj, "", "SET | MORE"},
      {"起動ファイル編集"_sj, "", "EDIT A:\\AUTOEXEC.BAT&EDIT A:\\CONFIG.SYS"},
      {"一時ファイル削除"_sj, "", "ZORVL /T=A:\\TEMP"},
      {"menu.com変換"_sj, "A:\\ZORVA", "CD \\ZORVA&ZORVX MENUCOM.TXT A:\\ZORVA\\CONV&ECHO CONV.MNU を作りました&PAUSE&CD \\"_sj},
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
      {"メインメニューへ"_sj, "", "ZORVA MAIN"}}},
    {"MAIN3", "ゲームメニュー"_sj, "", 6,
     {{"パズル"_sj, "A:\\GAMES\\PUZZLE", "CD \\GAMES\\PUZZLE&PUZZLE /LEVEL=3 /SOUND=FM&CD \\"},
      {"シューティング"_sj, "A:\\GAMES\\SHOOT", "CD \\GAMES\\SHOOT&SHOOT&CD \\"},
      {"ロールプレイング"_sj, "A:\\GAMES\\RPG", "CD \\GAMES\\RPG&RPG /SAVE=A:\\GAMES\\RPG\\SAVE /MUSIC=ON&CD \\"},
      {"将棋"_sj, "A:\\GAMES\\SHOGI", "CD \\GAMES\\SHOGI&SHOGI&CD \\"},
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
      {"メインメニューへ"_sj, "", "ZORVA MAIN"}}},
};

// Builds the menu in the global `menu` and saves it from there, returning the result of save_menu.
// The three menus share that one object, so each has to be saved before the next is built.
int write_menu(const ExampleMenu& m) {
  // Has to come before the copies, since it resets the same object they fill.
  set_up_empty_menu();
  sjis::copy_text(menu.file.header.title, kTitleSize, m.title);
  sjis::copy_text(menu.file.header.menu_dir, kMenuDirSize, "A:\\");
  sjis::copy_text(menu.file.body.next_menu, kNameSize, m.next);
  set_menu_colour(m.colour);
  for (int i = 0; i < kItemCount; ++i) {
    const Item& item = m.items[i];
    sjis::copy_text(menu.file.body.item_header[i], kItemHeaderSize, item.header ? item.header : "");
    // The directory and the command go into text arrays beside menu.file, not into the file body
    // as the header does.
    sjis::copy_text(menu.item_dir_text[i], kDirTextSize, item.dir ? item.dir : "");
    sjis::copy_text(menu.item_command_text[i], kCommandTextSize, item.command ? item.command : "");
  }
  return save_menu(m.name);
}

// --- the menu.com file -----------------------------------------------------------------

constexpr const char* kMenuComLines[] = {
    "%%MENU%%",
    "; A menu file of the menu.com program, for trying the converter:",
    ";   ZORVX MENUCOM.TXT CONV",
    "; The first line that is not a comment is the title; every line after",
    "; it is an item: the header, the byte 01 hex and the command.",
    "ｍｅｎｕ．ｃｏｍ から変換したサンプルメニュー"_sj,
    "ワープロ\x01" "CD \\APPS\\WORD&WORD&CD \\"_sj,
    "表計算\x01" "CD \\APPS\\CALC&CALC&CD \\"_sj,
    "  先頭の空白は取れます\x01" "ECHO 空白のない見出しになります!"_sj,
    "全角のＡＢＣと１２３は半角になります\x01" "ECHO 長い見出しは半角に直してから20バイトに切ります"_sj,
    "区切りが続いても\x01\x01\x01" "ECHO 区切りはひとつです"_sj,
    "ディスク検査\x01" "CHKDSK A: /V&PAUSE"_sj,
    "日付\x01" "DATE"_sj,
    "時刻\x01" "TIME"_sj,
    "ディレクトリ\x01" "DIR /W /P"_sj,
    "メモリ\x01" "MEM /C | MORE"_sj,
    "パズル\x01" "CD \\GAMES\\PUZZLE&PUZZLE /LEVEL=3&CD \\"_sj,
    "シューティング\x01" "CD \\GAMES\\SHOOT&SHOOT&CD \\"_sj,
    "将棋\x01" "CD \\GAMES\\SHOGI&SHOGI&CD \\"_sj,
    "通信\x01" "CD \\COMM&TERM /B=9600&CD \\"_sj,
    "バックアップ\x01" "XCOPY A:\\DOC B:\\DOC /S /E"_sj,
    "圧縮\x01" "ARC A A:\\BACKUP\\DOC.ARC A:\\DOC\\*.*"_sj,
    "環境変数\x01" "SET | MORE"_sj,
    "パス\x01" "PATH"_sj,
    "バージョン\x01" "VER"_sj,
    "画面消去\x01" "CLS"_sj,
    "ここから２ページ目\x01" "ECHO 二十一番目の項目は次のファイルに入ります"_sj,
    "メニュー編集\x01" "ZORVE CONV"_sj,
    "ＤＯＳに戻る\x01" "EXIT"_sj,
};

// Writes the converter's sample line by line; 0 only when the open, every write and the close
// succeed.
int write_menu_com() {
  clib::Stream* f = clib::fopen("MENUCOM.TXT", "w");
  if (!f) return -1;
  bool ok = true;
  // After a failed write, ok short-circuits the remaining calls. The line is passed as an argument
  // rather than as the format because it may hold percent signs: "%%MENU%%" used as a format would
  // come out as %MENU%.
  for (const char* line : kMenuComLines) ok = ok && clib::fprintf(f, "%s\n", line) >= 0;
  // fclose stands first so that it runs even when ok is false; its own failure counts too, as
  // buffered text may only be written at that point.
  return clib::fclose(f) == 0 && ok ? 0 : -1;
}

}  // namespace

// The removal results are ignored, so a file that does not exist yet is no error. A menu added to
// kMenus needs its file name in kFiles as well to be removed here.
int write_example_files() {
  // No backup copies of earlier versions: the files are written anew.
  for (const char* name : kFiles) platform::dos::remove(name);
  // The results are combined with OR, so one failure does not stop the remaining files and no
  // later success can clear it: -1 | 0 stays -1. Mixed codes lose their meaning this way, hence
  // the single -1 at the end.
  int result = write_configuration();
  for (const ExampleMenu& m : kMenus) result |= write_menu(m);
  result |= write_menu_com();
  return result == 0 ? 0 : -1;
}

}  // namespace examples
