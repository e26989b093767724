// The report of a recorded critical error: the message by code, the box's
// place inside the caller's window, the choice, and the cleared record.
#include "ui/critical_report.h"

#include <gtest/gtest.h>

#include <string>

#include "int21/dos.h"
#include "int21/dos_errors.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/critical_error.h"
#include "ui/window.h"

namespace {

using namespace ui;
using test::keys;
using test::picture;
namespace headless = platform::headless;

// A critical error is first recorded by the installed handler and only later shown by
// report_critical_error(), which also clears the record. Each test therefore starts with the
// handler in place and no record, then causes an error either through a failing DOS call or
// directly with fail_critical().
class CriticalReport : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    install_critical_handler(1);
    clear_critical_error();
  }
  // The box's message row while it waits, then the key that answers it.
  std::string message_row(const std::string& answer) {
    // The hook is set first because report_critical_error() blocks until the box is answered. The
    // choice goes into result, so a test can check both the row and the answer.
    std::string row;
    when_waiting([&row, answer] {
      row = picture(25, 12, 54, 12);
      keys(answer);
    });
    result = report_critical_error(7, 8, 72, 0xA1);
    return row;
  }
  int result = 99;
};

// Without a record the call returns at once, with no beep and no window opened.
TEST_F(CriticalReport, NothingPending) {
  EXPECT_EQ(report_critical_error(7, 8, 72, 0xA1), kNoCriticalError);
  EXPECT_EQ(headless::beep_count(), 0);
  EXPECT_EQ(window_table().open_count, 0);
}

TEST_F(CriticalReport, DriveNotReadyFromAFailedOpen) {
  // Drive B: is mapped to a directory that does not exist, so the open fails and leaves a "not
  // ready" record for the report to find.
  ASSERT_EQ(platform::dos::configure_drives("A=/;B=/nonexistent-zorva-drive", "/"), 0);
  int handle = -1;
  EXPECT_NE(platform::dos::open("B:\\FILE.TXT", 0, &handle), 0);
  ASSERT_TRUE(critical_error_pending());
  std::string shown;
  when_waiting([&] {
    shown = picture(22, 10, 57, 16);
    keys("<F1>");
  });
  EXPECT_EQ(report_critical_error(7, 8, 72, 0xA1), kTryAgain);
  // The message has 15 double-byte characters, 30 bytes; with a blank and a frame column on each
  // side that makes 34 columns, centred in columns 7-72 of the caller's window.
  EXPECT_EQ(shown,  // columns 23-56 for a 30-byte message
            "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\n"
            "l╭────────────────────────────────╮l\n"
            "m│ ドライブの準備が出来ていません │m\n"
            "n│                                │n\n"
            "o│ F1  実行             F10  中断 │o\n"
            "p╰────────────────────────────────╯p\n"
            "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq\n");
  EXPECT_EQ(headless::beep_count(), 2);  // the report's and the box's
  EXPECT_FALSE(critical_error_pending());
  EXPECT_EQ(report_critical_error(7, 8, 72, 0xA1), kNoCriticalError);  // at once, no box
  EXPECT_EQ(headless::beep_count(), 2);
  // The drive map is shared by the process, so it is put back for the tests that follow.
  platform::dos::configure_drives(nullptr, nullptr);
}

TEST_F(CriticalReport, MessageByCode) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {platform::dos::kCriticalWriteProtect, "ドライブが書き込み禁止です"},
      {platform::dos::kCriticalUnknownUnit, "ドライブの指定が過っています"},
      {platform::dos::kCriticalNotReady, "ドライブの準備が出来ていません"},
      {3, "ドライブにアクセスできません"},
      {platform::dos::kCriticalWriteFault, "ドライブにアクセスできません"},
      {platform::dos::kCriticalGeneralFailure, "ドライブにアクセスできません"},
  };
  for (const auto& c : cases) {
    reset();
    platform::dos::fail_critical(c.code, 0, platform::dos::Access::Write);
    // Return is no answer to the box; f10 after it is what gives up. Code 3, write fault and
    // general failure share one message.
    std::string row = message_row("<RET><F10>");
    EXPECT_EQ(result, kGiveUp) << c.code;
    // Searched for and not compared whole, since the box's width and place depend on the length of
    // the message.
    EXPECT_NE(row.find(c.message), std::string::npos) << c.code << ": " << row;
    EXPECT_FALSE(critical_error_pending());
  }
}

TEST_F(CriticalReport, GivesUpWhenTheBoxCannotOpen) {
  // With the window table full the box cannot open, so nobody can be asked: the result is kGiveUp,
  // and the record is cleared all the same.
  for (int i = 0; i < kWindowCount; ++i) win_open(0, 0, 0, 3, 3, 0xE1, "");
  platform::dos::fail_critical(platform::dos::kCriticalNotReady, 0, platform::dos::Access::Read);
  EXPECT_EQ(report_critical_error(7, 8, 72, 0xA1), kGiveUp);
  EXPECT_FALSE(critical_error_pending());
}

}  // namespace
