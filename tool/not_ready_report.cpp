// Row 23's line about a drive that is not ready, by its reason.
#include "tool/not_ready_report.h"

#include <cstdio>

#include "config/status_line.h"
#include "int21/dos.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace tool {

namespace {

namespace pd = platform::dos;

// The reason in a word, one row a reason.
struct ReasonText {
  pd::NotReady reason;
  const char* text;
};
// Searched by value, so the order of rows is free; a reason without a row leaves the brackets of
// the message empty.
const ReasonText kReasons[] = {
    {pd::NotReady::kNoDirectory, "ディレクトリがありません"_sj},
    {pd::NotReady::kCannotOpen, "イメージファイルを開けません"_sj},
    {pd::NotReady::kLocked, "ほかのプログラムが使用中です"_sj},
    {pd::NotReady::kJournal, "中断された変更を元に戻せません"_sj},
    {pd::NotReady::kNotAnImage, "ディスクイメージではありません"_sj},
    {pd::NotReady::kNoDisk, "指定のディスクがありません"_sj},
    {pd::NotReady::kNoPartition, "指定の領域がありません"_sj},
    {pd::NotReady::kNotFat, "指定の領域は FAT ではありません"_sj},
    {pd::NotReady::kDamaged, "FAT ボリュームが壊れています"_sj},
    {pd::NotReady::kBadMapping, "割り当ての指定が不正です"_sj},
};

const char* reason_text(pd::NotReady reason) {
  for (const ReasonText& r : kReasons) {
    if (r.reason == reason) return r.text;
  }
  return "";
}

}  // namespace

// Has to come before the operation, as in register_menu, or a drive recorded earlier would take
// the blame for the new failure.
void expect_not_ready() { pd::forget_not_ready(); }

bool report_not_ready() {
  int drive = pd::take_not_ready();
  // No drive recorded: false lets the caller, such as report_failure, go on to its own message.
  if (drive < 0) return false;
  // The longest reason, kNotFat, makes 68 bytes in Shift-JIS plus the final null, so 96 is enough;
  // snprintf would cut a longer one.
  char message[96];
  // Drives count from 0, so 2 prints as C.
  std::snprintf(message, sizeof message, "%c: ドライブの準備が出来ていません（%s）"_sj, 'A' + drive,
                reason_text(pd::not_ready_reason(drive)));
  config::show_message(message);
  screen::beep();
  return true;
}

}  // namespace tool
