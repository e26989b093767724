// The batch-file rewrite: backup, the old lines with their PATH lines
// changed, the new lines, and leaving the old file as it was when the new
// one cannot be written whole.
//
// The new batch file is a DOS create, whose bytes replace the old file only
// when it is closed whole (int21/dos.h); the old file therefore stays in
// place through any failure, and only the backup that this run made is
// removed then. The backup never takes the place of a file that is there:
// a backup left by an earlier installation is kept, and this one takes the
// next free name (AUTOEXEC.OLD, then .OL1-.OL9, .O10-.O99).
#include "installer/startup_batch.h"

#include <cstdio>
#include <cstring>

#include "dos/file_names.h"
#include "installer/batch_lines.h"
#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/retrying_call.h"
#include "installer/retrying_copy.h"
#include "installer/start_up.h"
#include "installer/system_files.h"
#include "installer/texts.h"
#include "int21/dos.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace installer {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

// An old line is read in pieces of at most 254 bytes.
constexpr int kPieceSize = 255;

const char* const kStopped = "インストールを中断します。"_sj;

// The backup's extensions in the order they are tried: the base (OLD or
// BAK), then its first two letters and 1-9, then its first letter and
// 10-99.
constexpr int kBackupNames = 100;
void numbered_extension(char* out, const char* base, int n) {
  if (n == 0) std::snprintf(out, 4, "%s", base);
  else if (n < 10) std::snprintf(out, 4, "%.2s%d", base, n);
  else std::snprintf(out, 4, "%.1s%02d", base, n);
}

bool is_batch_file(const char* name, const char* batch_file) {
  return equal_ignoring_case(name, batch_file) || pd::same_file(name, batch_file);
}

bool name_taken(const char* path) {
  int attributes;
  return pd::get_attributes(path, &attributes) == 0;
}

// Removes the backup that this run made.
void remove_backup(BatchRewrite& r) {
  retrying_status([&] { return clib::set_errno_from_dos(pd::remove(r.backup_file)); }, retry_or_quit);
}

clib::Stream* open_stream(const char* path, const char* mode) {
  return retrying_pointer([&] { return clib::fopen(path, mode); }, retry_or_quit);
}

void close_stream(clib::Stream*& stream) {
  if (!stream) return;
  retrying_status([&] { return clib::fclose(stream); }, retry_or_quit);
  stream = nullptr;
}

// The red box of a batch-file failure (nothing when the run has ended).
void batch_failure(const char* what, const char* reason, const char* file) {
  if (installer_ended()) return;
  show_message_box(what, reason, file, kStopped, kRed);
  screen::beep();
  wait_for_enter();
}

// Drops a new batch file that is not whole: the old one stays in place, and
// the backup made for it goes.
void abandon_rewrite(BatchRewrite& r) {
  close_stream(r.old_stream);
  if (r.new_stream) clib::fabandon(r.new_stream);
  r.new_stream = nullptr;
  if (r.has_old) remove_backup(r);
}

// The failure of a rewrite under way: the old file back, then the report.
int rewrite_failed(BatchRewrite& r) {
  const char* reason = disk_error_text();
  abandon_rewrite(r);
  batch_failure("バッチファイル書き込みに失敗しました。"_sj, reason, install_form.batch_file);
  return -1;
}

// Removes a line end; true when there was one.
bool cut_line_end(char* piece) {
  size_t n = std::strlen(piece);
  if (n == 0 || piece[n - 1] != '\n') return false;
  piece[n - 1] = 0;
  return true;
}

int write_line(const char* text, BatchRewrite& r) {
  char line[kBatchLineSize + 2];
  sjis::TextBuilder(line, sizeof line).append(text).append("\n");
  return write_batch_line(line, r);
}

// What a changed PATH line still owes when its end is reached.
struct PendingPath {
  char tail[kBatchLineSize] = "";
  char extra[kBatchLineSize] = "";
};

// The end of an old line: the PATH line's tail, the line end, the extra
// PATH line.
int end_old_line(PendingPath& p, BatchRewrite& r) {
  if (p.tail[0] && write_batch_line(p.tail, r) != 0) return -1;
  if (write_batch_line("\n", r) != 0) return -1;
  if (p.extra[0] && write_line(p.extra, r) != 0) return -1;
  p = PendingPath{};
  return 0;
}

// The old lines, PATH lines changed, and the lines that an earlier
// installation wrote left out (they are written anew after the old ones).
// A line longer than a piece is written whole: only its first piece is
// looked at, its end comes after its last.
int copy_old_lines(BatchRewrite& r, bool* path_seen) {
  char piece[kPieceSize];
  PendingPath pending;
  bool line_start = true;
  bool leaving_out = false;
  while (retrying_pointer([&] { return clib::fgets(piece, kPieceSize, r.old_stream); }, retry_or_quit)) {
    bool ends = cut_line_end(piece);
    if (line_start) leaving_out = is_installation_line(piece);
    if (leaving_out) {
      line_start = ends;
      continue;
    }
    char out[kBatchLineSize];
    if (line_start && is_path_line(piece)) {
      *path_seen = true;
      rewrite_path_line(piece, out, pending.tail, pending.extra);
    } else {
      sjis::TextBuilder(out, sizeof out).append(piece);
    }
    if (write_batch_line(out, r) != 0) return -1;
    if (ends && end_old_line(pending, r) != 0) return -1;
    line_start = ends;
  }
  if (installer_ended() || clib::ferror(r.old_stream)) return rewrite_failed(r);
  if (!line_start && !leaving_out && end_old_line(pending, r) != 0) return -1;
  return 0;
}

// The lines after the old ones.
int write_new_lines(BatchRewrite& r, bool path_seen) {
  char line[kBatchLineSize];
  if (!path_seen) {
    new_path_line(line);
    if (write_line(line, r) != 0) return -1;
  }
  if (install_form.ram_disk_dir[0]) {
    for (int i = 0; i < kRamDiskFileCount; ++i) {
      ram_disk_copy_line(i, line);
      if (write_line(line, r) != 0) return -1;
    }
  }
  initializer_line(line);
  if (write_line(line, r) != 0) return -1;
  menu_line(line);
  return write_line(line, r);
}

// Closes both streams; a new file that lost bytes on the way (a failed
// write, also one that was retried, or a failed last flush) is not whole.
int finish_rewrite(BatchRewrite& r) {
  close_stream(r.old_stream);
  bool lost = clib::ferror(r.new_stream) != 0;
  int rc = clib::fclose(r.new_stream);
  r.new_stream = nullptr;
  if (rc == 0 && !lost && !installer_ended()) return 0;
  return rewrite_failed(r);
}

// Makes the backup (a new file, on the disk before the batch file is
// touched) and opens it for reading: 0, or -1 after the report.
int open_backup(BatchRewrite& r) {
  const char* batch = install_form.batch_file;
  if (!backup_name(r.backup_file, sizeof r.backup_file, batch)) {
    clib::errno_ref() = clib::kEEXIST;
    batch_failure("バッチファイルが作成できません。"_sj, disk_error_text(), r.backup_file);
    return -1;
  }
  int copied = copy_file_retrying(batch, r.backup_file, 0, retry_or_quit, CopyTarget{true, true});
  if (copied != kCopied) {
    const char* reason = disk_error_text();
    if (copied == kCopyTimeNotSet) remove_backup(r);  // whole, but not the old file's copy in every respect
    batch_failure("バッチファイルが作成できません。"_sj, reason, r.backup_file);
    return -1;
  }
  r.old_stream = open_stream(r.backup_file, "r");
  if (r.old_stream) return 0;
  batch_failure("バッチファイルがオープンできません。"_sj, disk_error_text(), r.backup_file);
  return -1;
}

void show_finished(const BatchRewrite& r) {
  const char* done = "インストールは終了しました。"_sj;
  const char* check = "起動用バッチファイルを点検・編集後、起動してください。"_sj;
  if (!r.has_old) {
    show_message_box(done, check, "", "", kYellow);
  } else {
    char saved[160];
    sjis::TextBuilder(saved, sizeof saved).append("今までのバッチファイルは \""_sj).append(r.backup_file).append("\" に保存しました。"_sj);
    char lines[2][kLineBuffer];
    wrap_text(saved, lines, 2, 0);
    if (lines[1][0]) show_message_box(done, lines[0], lines[1], check, kYellow);
    else show_message_box(done, saved, check, "", kYellow);
  }
  wait_for_enter();
}

}  // namespace

bool backup_name(char* destination, size_t size, const char* batch_file) {
  dos::replace_extension(destination, size, batch_file, "OLD");
  const char* base = is_batch_file(destination, batch_file) ? "BAK" : "OLD";
  for (int n = 0; n < kBackupNames; ++n) {
    char extension[4];
    numbered_extension(extension, base, n);
    dos::replace_extension(destination, size, batch_file, extension);
    if (!is_batch_file(destination, batch_file) && !name_taken(destination)) return true;
  }
  dos::replace_extension(destination, size, batch_file, base);
  return false;
}

int write_batch_line(const char* text, BatchRewrite& r) {
  set_error_drive(install_form.batch_file);
  int rc = retrying_call([&] { return clib::fputs(text, r.new_stream); }, [](int v) { return v < 0; },
                         retry_or_quit);
  if (rc >= 0 && !installer_ended()) return 0;
  return rewrite_failed(r);
}

int write_startup_batch() {
  BatchRewrite r;
  const char* batch = install_form.batch_file;
  set_error_drive(batch);
  clib::Stream* probe = open_stream(batch, "r");
  if (probe) {
    r.has_old = true;
    close_stream(probe);
    if (!installer_ended() && open_backup(r) != 0) return -1;
  }
  if (installer_ended()) {
    close_stream(r.old_stream);
    return -1;
  }
  r.new_stream = open_stream(batch, "w");
  if (!r.new_stream) {
    const char* reason = disk_error_text();
    close_stream(r.old_stream);
    batch_failure("バッチファイルがオープンできません。"_sj, reason, batch);
    return -1;
  }
  bool path_seen = false;
  if (r.has_old && copy_old_lines(r, &path_seen) != 0) return -1;
  if (write_new_lines(r, path_seen) != 0 || finish_rewrite(r) != 0) return -1;
  show_finished(r);
  return 0;
}

}  // namespace installer
