// The message area, the key-help lines with their reversed key names, the
// waits for Enter and the cursor.
#include "installer/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "installer/key_glyphs.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace installer {

namespace {

// Shows notices in the four-line message area and the matching key help on row 24, and waits for
// the user to acknowledge them. A help number selects the same entry in two parallel tables: the
// visible line with its reversed runs, and the rows for the key map. show_and_wait joins the
// steps: it writes the box, beeps if asked, then lets wait_for_return show the help and read keys
// until Return. wrap_text and print_at prepare text for callers and keep no state.
struct Run {
  int col;
  int cells;
};

struct KeyHelpLine {
  const char* text;  // \x01 \x02 \x03: the Return, left/right and up/down glyphs
  Run runs[5];
};

// Run columns are screen columns, counted from column 3 where the text starts, with each glyph
// mark taking two cells once expanded. In the first line the run {3, 4} covers space, glyph and
// space, and {15, 5} covers " ESC ". Changing a text means recounting the runs after it.
const KeyHelpLine kKeyHelp[] = {
    {" \x01 ：実行   ESC ：修正"_sj, {{3, 4}, {15, 5}}},
    {" \x01 ：決定   \x03 ：項目選択   HOME CLR ：項消去   TAB ：ｲﾝｽﾄｰﾙ   ESC ：終了"_sj,
     {{3, 4}, {15, 4}, {31, 10}, {51, 5}, {66, 5}}},
    {" \x01 ：決定   \x02 ：選択   \x03 ：項目選択   TAB ：ｲﾝｽﾄｰﾙ   ESC ：終了"_sj,
     {{3, 4}, {15, 4}, {27, 4}, {43, 5}, {58, 5}}},
    {" \x01 キーを押してください。次に進みます。"_sj, {{3, 4}}},
    {" \x01 キーを押してください。"_sj, {{3, 4}}},
    {" \x01 ：終了   ESC ：続行"_sj, {{3, 4}, {15, 5}}},
    {" \x01 ：再実行   HOME CLR ：再入力   ESC ：終了"_sj, {{3, 4}, {17, 10}, {37, 5}}},
    {" \x01 ：再実行   ESC ：終了"_sj, {{3, 4}, {17, 5}}},
};

// What each key-help line's keys do, for the key map: each text begins
// with the word that the line gives the key.
using K = screen::MapKey;
constexpr screen::KeyMapRow kConfirmInstallKeys[] = {
    {K::Return, "実行：インストールを始める"_sj},
    {K::Esc, "修正：フォームに戻る"_sj},
};
constexpr screen::KeyMapRow kTextFieldKeys[] = {
    {K::Return, "決定：確かめて次の項目へ"_sj},
    {K::Down, "項目選択：次の項目へ（入力は取り消す）"_sj},
    {K::Up, "項目選択：前の項目へ（入力は取り消す）"_sj},
    {K::Home, "項消去：この項目を空にする"_sj},
    {K::Clr, "項消去：この項目を空にする"_sj},
    {K::Tab, "ｲﾝｽﾄｰﾙ：インストールの確認へ"_sj},
    {K::Esc, "終了：中断の確認へ"_sj},
};
constexpr screen::KeyMapRow kChoiceKeys[] = {
    {K::Return, "決定：次の項目へ"_sj},
    {K::Left, "選択：もう一方を選ぶ"_sj},
    {K::Right, "選択：もう一方を選ぶ"_sj},
    {K::Down, "項目選択：次の項目へ"_sj},
    {K::Up, "項目選択：前の項目へ"_sj},
    {K::Tab, "ｲﾝｽﾄｰﾙ：インストールの確認へ"_sj},
    {K::Esc, "終了：中断の確認へ"_sj},
};
constexpr screen::KeyMapRow kGoOnKeys[] = {
    {K::Return, "次に進む"_sj},
};
constexpr screen::KeyMapRow kConfirmAbortKeys[] = {
    {K::Return, "終了：インストールをやめて終わる"_sj},
    {K::Esc, "続行：フォームに戻る"_sj},
};
constexpr screen::KeyMapRow kRetryReinputKeys[] = {
    {K::Return, "再実行：もう一度試す"_sj},
    {K::Clr, "再入力：この項目を入力し直す"_sj},
    {K::Esc, "終了：ZORVK を終える"_sj},
};
constexpr screen::KeyMapRow kRetryQuitKeys[] = {
    {K::Return, "再実行：もう一度試す"_sj},
    {K::Esc, "終了：ZORVK を終える"_sj},
};

const screen::ModeKeys kKeyHelpKeys[] = {
    {"インストールの確認"_sj, kConfirmInstallKeys},
    {"インストール先などの入力"_sj, kTextFieldKeys},
    {"使用・表示形式の選択"_sj, kChoiceKeys},
    {"確認"_sj, kGoOnKeys},
    {"確認"_sj, kGoOnKeys},
    {"中断の確認"_sj, kConfirmAbortKeys},
    {"ディスクのエラー"_sj, kRetryReinputKeys},
    {"ディスクのエラー"_sj, kRetryQuitKeys},
};
constexpr int kKeyHelpCount = sizeof kKeyHelp / sizeof kKeyHelp[0];
// This catches a line added to one table only; it does not notice entries in a different order.
static_assert(sizeof kKeyHelpKeys / sizeof kKeyHelpKeys[0] == kKeyHelpCount);

// The line's text with the glyph marks replaced by the glyphs.
void expand_glyphs(const char* text, char* out, size_t size) {
  const char* glyphs[] = {kReturnGlyph, kLeftRightGlyph, kUpDownGlyph};
  size_t n = 0;
  // Three free bytes are required each time: up to two for a glyph and one for the terminator.
  // Text that would not fit is cut off.
  for (const char* p = text; *p && n + 3 <= size; ++p) {
    // Testing single bytes is enough, because the second byte of a Shift-JIS character is 0x40 or
    // above and cannot look like a mark.
    if (*p >= 1 && *p <= 3) {
      out[n++] = glyphs[*p - 1][0];
      out[n++] = glyphs[*p - 1][1];
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

}  // namespace

// All four rows are written each time, so callers pass "" for a line they do not need.
void show_message_box(const char* line1, const char* line2, const char* line3, const char* line4, uint8_t attr) {
  const char* lines[kMessageLines] = {line1, line2, line3, line4};
  for (int i = 0; i < kMessageLines; ++i) {
    screen::put_field(kMessageCol, kMessageRow + i, attr, lines[i], kMessageWidth);
  }
}

// A number out of range falls back to entry 0, whereas show_key_help ignores such a number and
// leaves the row as it was.
const screen::ModeKeys& key_help_keys(int n) { return kKeyHelpKeys[n >= 0 && n < kKeyHelpCount ? n : 0]; }

void show_key_help(int n) {
  if (n < 0 || n >= kKeyHelpCount) return;
  // Static, so that the address handed to show_key_map stays valid after this function returns.
  static screen::KeyMap maps[kKeyHelpCount];
  maps[n] = screen::map_of(kKeyHelpKeys[n]);
  screen::show_key_map(&maps[n]);
  char text[128];
  expand_glyphs(kKeyHelp[n].text, text, sizeof text);
  screen::put_field(3, 24, kWhite, text, 78);
  // The runs are reversed after put_field, which writes the row in plain white. Unused entries of
  // runs are zero and are skipped by their cell count.
  for (const Run& r : kKeyHelp[n].runs) {
    if (r.cells > 0) screen::set_attr_run(r.col, 24, kWhiteReverse, r.cells);
  }
}

void cursor_on() { screen::console_text(screen::kCursorOn); }
void cursor_off() { screen::console_text(screen::kCursorOff); }

screen::KeyCode read_command_key() {
  for (;;) {
    screen::KeyCode k = screen::poll_command_key();
    if (k != screen::kNoKey) return k;
  }
}

// Other keys are read and dropped. The cursor is still off on return, so a caller that goes back
// to editing must turn it on.
void wait_for_return(int help) {
  show_key_help(help);
  cursor_off();
  while (read_command_key() != screen::kKeyReturn) {
  }
}

void wait_for_enter() { wait_for_return(kHelpEnter); }

void show_and_wait(const char* line1, const char* line2, const char* line3, const char* line4, uint8_t attr,
                   bool beep, int help) {
  show_message_box(line1, line2, line3, line4, attr);
  if (beep) screen::beep();
  wait_for_return(help);
}

// Fills lines greedily and returns how many were used; the rest are left empty, and text beyond
// max_lines is dropped. A break_after of 0 turns off breaking at a chosen byte.
int wrap_text(const char* text, char (*lines)[kLineBuffer], int max_lines, char break_after) {
  for (int l = 0; l < max_lines; ++l) lines[l][0] = 0;
  size_t at = 0;
  size_t n = std::strlen(text);
  int used = 0;
  for (; used < max_lines && at < n; ++used) {
    size_t fit = 0;   // whole characters that fit
    size_t brk = 0;   // up to and including the last break byte among them
    while (at + fit < n) {
      size_t w = sjis::char_length(text, at + fit);
      if (fit + w > static_cast<size_t>(kMessageWidth)) break;
      fit += w;
      // fit has already moved past the character, hence the -1. Requiring w == 1 keeps the second
      // byte of a double-byte character, which may equal a backslash, from counting as a break.
      if (break_after && w == 1 && text[at + fit - 1] == break_after) brk = fit;
    }
    // The break point matters only while text remains. If 60 bytes fit, the last break ends at 45
    // and more follows, 45 are taken and the other 15 start the next line; without a break all 60
    // are taken.
    size_t take = at + fit < n && brk > 0 ? brk : fit;
    std::memcpy(lines[used], text + at, take);
    lines[used][take] = 0;
    at += take;
  }
  return used;
}

// The formatted text is limited to 511 bytes; vsnprintf cuts off the rest.
void print_at(int col, int row, uint8_t attr, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  screen::put_text(col, row, attr, text);
}

}  // namespace installer
