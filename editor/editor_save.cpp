// Saving the editor's lines to a text file (f1): the file name in an input
// box, a confirmation of it, the question before an existing file is
// overwritten, then the lines up to the last non-empty one, each with a CR LF
// line end (a text stream).
//
// After every open, write and close a pending critical error is reported:
// the user tries again (f1) or gives up the save (f10). A failed write or
// close of the stream cannot be repeated by itself (a buffered stream drops
// what it could not write), so trying again writes the whole file afresh.
// A close that fails is a failed write: the last bytes reach the disk there.
// The file is replaced whole or not at all (int21/dos.h): after a failed
// or abandoned save an existing file keeps its old lines and a new one is
// not made.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/editor_session.h"
#include "int21/clib.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "ui/critical_error.h"
#include "ui/critical_report.h"
#include "ui/dialogs.h"

namespace editor {

namespace {

namespace clib = platform::clib;

constexpr int kNameBoxWidth = 30;
constexpr int kConfirmType = ui::kFrameRounded;

// Where every dialog of one save stands.
struct Place {
  int col, row;
};

enum class Step { kGoOn, kTryAgain, kGiveUp };

// The report of a critical error that the last file step met, if any.
Step after_file_step(const EditorSession& s) {
  int choice = ui::report_critical_error(s.frame.left, s.frame.top, s.frame.right, s.contrast);
  if (choice == ui::kTryAgain) return Step::kTryAgain;
  return choice == ui::kGiveUp ? Step::kGiveUp : Step::kGoOn;
}

// Runs a file step until it succeeds or the user does not ask to try again.
template <typename Op>
Step retried(const EditorSession& s, Op op) {
  for (;;) {
    bool ok = op();
    Step step = after_file_step(s);
    if (step != Step::kTryAgain) return step;
    if (ok) return Step::kGoOn;
  }
}

// One or two lines with the f1 and f10 buttons; true for f1.
bool ask(const EditorSession& s, const Place& p, const char* first, const char* second) {
  const char* lines[] = {first, second, nullptr};
  return ui::confirm_box(kConfirmType, p.col, p.row, s.contrast, "", lines) == 0;
}

void tell(const EditorSession& s, const Place& p, const char* message) {
  screen::beep();
  ask(s, p, message, nullptr);
}

// Drops a stream after the save was given up or failed (the file stays as
// it was); what that meets is not reported any more.
void close_quietly(clib::Stream* f) {
  if (f) clib::fabandon(f);
  ui::clear_critical_error();
}

bool ask_file_name(EditorSession& s) {
  int result = ui::input_box(ui::kFrameSolid, s.frame.right - 32, s.frame.bottom - 3, kMaxFileName, kNameBoxWidth, s.file_name,
                             "保存ファイル名"_sj, s.contrast | screen::kReverse, s.idle);
  if (result < -1) screen::beep();  // the box did not fit on the screen
  return result == 0;
}

// Shows the name to confirm; the dialogs of the save stand where this one does.
bool confirm_name(const EditorSession& s, Place* p) {
  const char* check = "ファイル名を確認してください"_sj;
  char named[kMaxFileName + 3];
  std::snprintf(named, sizeof named, "[%s]", s.file_name);
  int longest = static_cast<int>(std::max(std::strlen(check), std::strlen(named)));
  *p = {s.frame.left + (s.frame.right - s.frame.left - longest - 3) / 2, s.frame.top + 3};
  return ask(s, *p, check, named);
}

// The question before an existing file is overwritten; false stops the save.
bool may_write(const EditorSession& s, const Place& p) {
  clib::Stream* f = nullptr;
  Step step = retried(s, [&] { return (f = clib::fopen(s.file_name, "r")) != nullptr; });
  if (step == Step::kGiveUp) {
    close_quietly(f);
    return false;
  }
  if (!f) return true;
  bool overwrite = ask(s, p, "ファイルが既に存在します"_sj, "上書してよろしいですか"_sj);
  clib::fclose(f);
  return after_file_step(s) != Step::kGiveUp && overwrite;
}

int last_filled_line(const EditorLines& lines) {
  int last = -1;
  for (int i = 0; i < lines.count; ++i) {
    if (lines.length(i) > 0) last = i;
  }
  return last;
}

enum class Pass { kDone, kAgain };

// Writes the lines; kAgain when a write failed and the user tries again.
Pass write_lines(const EditorSession& s, const Place& p, clib::Stream* f) {
  int last = last_filled_line(s.lines);
  for (int i = 0; i <= last; ++i) {
    bool ok = clib::fprintf(f, "%s\n", s.lines.text[i]) >= 0;
    Step step = after_file_step(s);
    if (step == Step::kGiveUp || (!ok && step == Step::kTryAgain)) {
      close_quietly(f);
      return step == Step::kGiveUp ? Pass::kDone : Pass::kAgain;
    }
    if (!ok) {
      tell(s, p, "ファイルの書き込みに失敗しました"_sj);
      close_quietly(f);
      return Pass::kDone;
    }
  }
  int closed = clib::fclose(f);
  Step step = after_file_step(s);
  if (closed != 0 && step == Step::kTryAgain) return Pass::kAgain;
  if (closed != 0 && step == Step::kGoOn) tell(s, p, "ファイルの書き込みに失敗しました"_sj);
  return Pass::kDone;
}

// Creates (or empties) the file and writes it.
Pass write_file(const EditorSession& s, const Place& p) {
  clib::Stream* f = nullptr;
  Step step = retried(s, [&] { return (f = clib::fopen(s.file_name, "w")) != nullptr; });
  if (step == Step::kGiveUp) {
    close_quietly(f);
    return Pass::kDone;
  }
  if (!f) {
    tell(s, p, "ファイルがオープンできません"_sj);
    return Pass::kDone;
  }
  return write_lines(s, p, f);
}

}  // namespace

void save_lines(EditorSession& s) {
  if (!ask_file_name(s)) return;
  Place p;
  if (!confirm_name(s, &p)) return;
  if (!may_write(s, p)) return;
  while (write_file(s, p) == Pass::kAgain) {
  }
}

}  // namespace editor
