// Disk-error texts and the prompts that follow a DOS critical error: the
// message area is saved, the error and its drive are shown in red, and the
// user's key decides.
#include "installer/disk_errors.h"

#include <cstring>

#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/start_up.h"
#include "int21/clib.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "ui/critical_error.h"

namespace installer {

namespace {

// Indexed by the critical-error code; any other code shows code 3's.
const char* const kDriveErrorMessages[] = {
    "ドライブが書き込み禁止です"_sj,
    "ドライブの指定が過っています"_sj,
    "ドライブの準備が出来ていません"_sj,
    "ドライブにその他エラーが発生しました"_sj,
    "データＣＲＣエラーが発生しました"_sj,
    "ドライブにその他エラーが発生しました"_sj,
    "シークエラーが発生しました"_sj,
    "ディスク・フォーマットが違います"_sj,
    "セクターが見つかりません"_sj,
    "ドライブにその他エラーが発生しました"_sj,
    "書き込みに失敗しました"_sj,
    "読み出しに失敗しました"_sj,
};
constexpr int kDriveErrorCount = sizeof kDriveErrorMessages / sizeof kDriveErrorMessages[0];

// Full-width forms of ASCII 0x20-0x7E and of half-width katakana 0xA1-0xDF,
// two bytes each.
const char* const kFullAscii =
    "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
    "｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣"_sj;
const char* const kFullKana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"_sj;

// Message-area buffers while a prompt covers it: columns 4-75 of rows 19-22.
constexpr int kSavedCells = 72 * 4;

// Shows the prompt and waits for one of its keys: Enter -1, CLR 1 when
// re-input is offered, ESC leaves; every other key is ignored, HOME too
// (the HOME CLR key counts only with SHIFT, as CLR).
int16_t disk_error_prompt(bool offer_reinput) {
  if (installer_ended() || !ui::critical_error_pending()) return 0;
  uint16_t codes[kSavedCells];
  uint16_t attrs[kSavedCells];
  screen::save_area(4, 19, 75, 22, codes, attrs);
  char label[32];
  show_message_box(disk_error_text(), drive_label(label, sizeof label), "", "", kRed);
  show_key_help(offer_reinput ? kHelpRetryReinput : kHelpRetryQuit);
  screen::beep();
  cursor_off();
  for (;;) {
    screen::KeyCode k = read_command_key();
    if (k == screen::kKeyReturn || (offer_reinput && k == screen::kKeyClr)) {
      screen::restore_area(4, 19, 75, 22, codes, attrs);
      return k == screen::kKeyReturn ? kRetry : 1;
    }
    if (k == screen::kKeyEscape) {
      leave_installer(1);
      return 0;
    }
  }
}

}  // namespace

const char* disk_error_text() {
  const ui::CriticalErrorState& s = ui::critical_error_state();
  const char* text;
  if (s.pending == ui::kCriticalErrorMark) {
    text = kDriveErrorMessages[s.code < kDriveErrorCount ? s.code : 3];
  } else {
    text = platform::clib::strerror_text(platform::clib::last_errno());
  }
  ui::clear_critical_error();
  return text;
}

void to_full_width(char* out, size_t size, const char* text) {
  size_t n = 0;
  for (size_t i = 0; text[i];) {
    auto b = static_cast<uint8_t>(text[i]);
    const char* from = nullptr;
    size_t width = 1;
    if (b >= 0x20 && b <= 0x7E) {
      from = kFullAscii + 2 * (b - 0x20);
    } else if (b >= 0xA1 && b <= 0xDF) {
      from = kFullKana + 2 * (b - 0xA1);
    } else {
      from = text + i;
      width = sjis::char_length(text, i);
    }
    size_t put = from == text + i ? width : 2;
    if (n + put + 1 > size) break;
    std::memcpy(out + n, from, put);
    n += put;
    i += width;
  }
  if (size > 0) out[n] = 0;
}

char* drive_label(char* buffer, size_t size) {
  char drive[3];
  sjis::copy_bytes(drive, sizeof drive, error_drive);
  for (char* p = drive; *p; ++p) *p = sjis::ascii_upper(*p);
  const char* head = "ドライブ　"_sj;
  size_t head_length = std::strlen(head);
  if (size <= head_length) {
    if (size > 0) buffer[0] = 0;
    return buffer;
  }
  std::memcpy(buffer, head, head_length);
  to_full_width(buffer + head_length, size - head_length, drive);
  return buffer;
}

int16_t retry_or_reinput() {
  reinput_requested = 0;
  int16_t answer = disk_error_prompt(true);
  if (answer == 1) reinput_requested = 1;
  return answer;
}

int16_t retry_or_quit() { return disk_error_prompt(false); }

}  // namespace installer
