// The position routines: the text positions (paths and the saver command)
// edited with line_input, the saver time edited as a number, and the two
// choices toggled with the arrow keys.
#include "installer/edit_positions.h"

#include <cstdio>

#include "installer/form_screen.h"
#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/start_up.h"
#include "installer/value_checks.h"
#include "screen/console.h"
#include "sjis/literal.h"
#include "ui/line_input.h"

namespace installer {

namespace {

using screen::KeyCode;

struct HelpText {
  const char* lines[4];
};

// Help texts of positions 1-10.
const HelpText kHelp[kPositionCount] = {
    {{"インストール先ディレクトリを指定してください。"_sj, "ドライブ、ディレクトリも指定してください。"_sj,
      "インストール先と現在のディレクトリが異なる場合には、"_sj, "ファイルのコピーも行います。"_sj}},
    {{"作成するメインメニューのファイル名を指定してください。"_sj, "ドライブ、ディレクトリも指定してください。"_sj,
      "メインメニューが作成済みの場合にも指定してください。"_sj, ""}},
    {{"ＺＯＲＶＡを起動するバッチファイル名を指定してください。"_sj,
      "\"AUTOEXEC.BAT\" または他のバッチファイル名を指定します。"_sj, "ドライブ、ディレクトリも指定してください。"_sj,
      ""}},
    {{"ＲＡＭディスクを使用する場合そのパスを指定してください。"_sj,
      "ＲＡＭディスクを使用すればＺＯＲＶＡの処理がよりスピーディになります。"_sj,
      "使用しない場合には消去してください。"_sj, ""}},
    {{"テンポラリーファイルを作成するパスを指定してください。"_sj,
      "ＲＡＭディスクを使用すればＺＯＲＶＡの処理がよりスピーディになります。"_sj,
      "ただし、ＺＯＲＶＡ一つ当たり約１５Ｋバイトの容量を必要とします。"_sj,
      "指定しない場合には \"A:\\\" を使用します。"_sj}},
    {{"ヒストリーファイルをセーブするディレクトリを指定してください。"_sj,
      "このパラメータはＺＯＲＶＡと関連ファイルをＲＡＭディスクに置く場合に、"_sj,
      "ＺＯＲＶＡのインストール先のパスと同じパスを指定してください。"_sj,
      "そうでない場合には指定する必要がありません。"_sj}},
    {{"最後のキータッチからスクリーンセーバを作動させるまでの時間（秒）を"_sj,
      "指定してください。スクリーンセーバを使用しない場合には０を指定します。"_sj,
      "スクリーンセーバとはパソコン不使用時、ディスプレイの焼き付き防止と"_sj,
      "省エネのために、表示画面を黒を基調とした暗い画面にさせる機能です。"_sj}},
    {{"スクリーンセーバ呼び出しのためのコマンド文字列を指定してください。"_sj,
      "ただし、コマンドはパスを通して置かなければなりません。"_sj,
      "省略すると内蔵のスクリーンセーバが使用されます。"_sj, ""}},
    {{"ハードディスク・リトラクト機能を使用しますか。旧式のハードディスクでは"_sj,
      "ＳＴＯＰキーを押してから電源断する必要があります。このオプションを指定"_sj,
      "すればＳＴＯＰキーを押す必要がなくなります。ＳＴＯＰキーが必要な機種か"_sj,
      "どうかはハードディスクのマニュアルで調べてください。"_sj}},
    {{"起動時のメニュー表示形式を選択してください。"_sj,
      "オーバラップは最新の５レベルのメニューが重なって表示されます。"_sj,
      "フル・スクリーンは現在のメニューが画面いっぱいに表示されます。"_sj,
      "ただし起動後もワッタッチで切り換え可能です。"_sj}},
};

bool ends_position(KeyCode k) { return k == screen::kKeyTab || k == screen::kKeyDown || k == screen::kKeyUp; }

// The position's help in the message area, the key-help line, the cursor.
void show_help(int pos, int key_help, bool cursor) {
  const HelpText& h = kHelp[pos - 1];
  show_message_box(h.lines[0], h.lines[1], h.lines[2], h.lines[3], kWhite);
  show_key_help(key_help);
  if (cursor) {
    cursor_on();
  } else {
    cursor_off();
  }
}

// One field of the form: the text in yellow, insert mode shared, the cursor
// on the first byte, Enter storing the whole text.
KeyCode edit_field(int col, int row, int maxlen, char* text) {
  return ui::line_input({.col = col,
                         .row = row,
                         .maxlen = maxlen,
                         .attr = kYellow,
                         .buffer = text,
                         .insert = &insert_mode,
                         .key_map = &key_help_keys(kHelpTextField)});
}

// One pass of a text position: its help, then the field. ESC (the abort
// question), HOME (the text emptied) and refused keys (a beep) ask for a
// new pass with kNoKey; TAB, down, up and Enter are returned.
KeyCode text_pass(int pos, int col, int row, int maxlen, char* text) {
  show_help(pos, kHelpTextField, true);
  KeyCode k = edit_field(col, row, maxlen, text);
  if (ends_position(k) || k == screen::kKeyReturn) return k;
  if (k == screen::kKeyEscape) {
    confirm_abort();
  } else if (k == screen::kKeyHome) {
    text[0] = 0;
  } else {
    screen::beep();
  }
  return screen::kNoKey;
}

// Positions 1-6 and 8; the path positions check what Enter stored.
KeyCode edit_text(int pos) {
  char* value = text_value(pos);
  KeyCode k;
  for (;;) {
    k = text_pass(pos, kValueCol, text_row(pos), kValueLength, value);
    if (ends_position(k)) break;
    bool accepted = k == screen::kKeyReturn && (pos == 8 || accept_path_value(pos));
    if (installer_ended()) return screen::kNoKey;
    if (accepted) break;
  }
  show_text_value(pos);
  return k;
}

// The C library's atol: blanks and tabs skipped, an optional sign, digits
// up to the first other byte; no digits give 0.
long decimal_value(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (v < 100000) v = v * 10 + (*text - '0');
  }
  return negative ? -v : v;
}

// Position 7: the saver time, edited as text and stored when Enter gives a
// number of 0-32767.
KeyCode edit_saver_seconds() {
  char text[kSaverSecondsWidth + 3];
  std::snprintf(text, sizeof text, "%d", install_form.saver_seconds);
  KeyCode k;
  for (;;) {
    k = text_pass(7, kSaverSecondsCol, kSaverSecondsRow, kSaverSecondsWidth, text);
    if (installer_ended()) return screen::kNoKey;
    if (ends_position(k)) break;
    if (k != screen::kKeyReturn) continue;
    long v = decimal_value(text);
    if (v >= 0 && v <= 32767) {
      install_form.saver_seconds = static_cast<int16_t>(v);
      break;
    }
    screen::beep();
  }
  show_saver_seconds();
  return k;
}

// Positions 9 and 10: left and right toggle the choice.
KeyCode edit_choice(int pos) {
  int16_t* value = choice_of(pos).value;
  KeyCode k;
  for (;;) {
    show_help(pos, kHelpChoice, false);
    show_choice(pos, kYellowReverse, kYellow);
    k = read_command_key();
    if (ends_position(k) || k == screen::kKeyReturn) break;
    if (k == screen::kKeyLeft || k == screen::kKeyRight) {
      *value = static_cast<int16_t>(1 - *value);
    } else if (k == screen::kKeyEscape) {
      confirm_abort();
      if (installer_ended()) return screen::kNoKey;
    } else {
      screen::beep();
    }
  }
  show_choice(pos, kWhiteReverse, kWhite);
  return k;
}

}  // namespace

KeyCode run_edit_position(int pos) {
  if (pos == 7) return edit_saver_seconds();
  if (pos >= 9) return edit_choice(pos);
  return edit_text(pos);
}

void confirm_abort() {
  show_message_box("中断します。よろしいですか。"_sj, "", "", "", kYellow);
  show_key_help(kHelpConfirmAbort);
  cursor_off();
  for (;;) {
    KeyCode k = read_command_key();
    if (k == screen::kKeyReturn) {
      leave_installer(0);
      return;
    }
    if (k == screen::kKeyEscape) return;
  }
}

}  // namespace installer
