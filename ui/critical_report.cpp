// Messages by critical-error code: write protect, unknown unit, not ready,
// and one for everything else.
#include "ui/critical_report.h"

#include <cstring>

#include "screen/console.h"
#include "sjis/literal.h"
#include "ui/critical_error.h"
#include "ui/dialogs.h"
#include "ui/window.h"

namespace ui {

namespace {

const char* message_for(int code) {
  static const char* const kMessages[] = {
      "ドライブが書き込み禁止です"_sj,
      "ドライブの指定が過っています"_sj,
      "ドライブの準備が出来ていません"_sj,
  };
  // The handler keeps the low byte only, so codes run from 0 to 255; 3 and above get the general
  // message.
  if (code >= 0 && code < 3) return kMessages[code];
  return "ドライブにアクセスできません"_sj;
}

}  // namespace

int report_critical_error(int left, int top, int right, uint8_t attr) {
  if (!critical_error_pending()) {
    clear_critical_error();
    return kNoCriticalError;
  }
  const char* message = message_for(critical_error_state().code);
  const char* lines[] = {message, "", nullptr};
  screen::beep();
  int w = static_cast<int>(std::strlen(message));
  // confirm_box puts its right edge at col + w + 3, hence the 3. With left 0, right 79 and w 26
  // the column is 25 and the box ends at 54, leaving 25 columns on both sides.
  int choice = confirm_box(kFrameRounded, left + (right - w - left - 3) / 2, top + 3, attr, "", lines);
  clear_critical_error();
  return choice == 0 ? kTryAgain : kGiveUp;
}

}  // namespace ui
