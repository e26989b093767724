// The batch-file rewrite: backup, the old lines with their PATH lines
// changed, the new lines, and putting the old file back when the new one
// cannot be written whole.
#include "installer/startup_batch.h"

#include <cstring>

#include "dos/file_names.h"
#include "installer/batch_lines.h"
#include "installer/file_copy.h"
#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "installer/system_files.h"
#include "installer/texts.h"
#include "platform/dos.h"
#include "screen/console.h"
#include "sjis/literal.h"

namespace installer {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

// An old line is read in pieces of at most 254 bytes.
constexpr int kPieceSize = 255;

const char* const kStopped = "インストールを中断します。"_sj;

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

// Puts the old batch file back in place of a new one that is not whole.
void abandon_rewrite(BatchRewrite& r) {
  const char* batch = install_form.batch_file;
  close_stream(r.old_stream);
  close_stream(r.new_stream);
  retrying_status([&] { return clib::set_errno_from_dos(pd::remove(batch)); }, retry_or_quit);
  if (r.has_old) {
    retrying_status([&] { return clib::set_errno_from_dos(pd::rename(r.backup_file, batch)); }, retry_or_quit);
  }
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
  TextBuilder(line, sizeof line).add(text).add("\n");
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
      TextBuilder(out, sizeof out).add(piece);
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

// Makes the backup and opens it for reading: 0, or -1 after the report.
int open_backup(BatchRewrite& r) {
  const char* batch = install_form.batch_file;
  backup_name(r.backup_file, sizeof r.backup_file, batch);
  if (copy_file_retrying(batch, r.backup_file, 0, retry_or_quit) != kCopied) {
    batch_failure("バッチファイルが作成できません。"_sj, disk_error_text(), r.backup_file);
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
    TextBuilder(saved, sizeof saved).add("今までのバッチファイルは \""_sj).add(r.backup_file).add("\" に保存しました。"_sj);
    char lines[2][kLineBuffer];
    wrap_text(saved, lines, 2, 0);
    if (lines[1][0]) show_message_box(done, lines[0], lines[1], check, kYellow);
    else show_message_box(done, saved, check, "", kYellow);
  }
  wait_for_enter();
}

}  // namespace

void backup_name(char* destination, size_t size, const char* batch_file) {
  dos::replace_extension(destination, size, batch_file, "OLD");
  if (equal_ignoring_case(destination, batch_file) || pd::same_file(destination, batch_file)) {
    dos::replace_extension(destination, size, batch_file, "BAK");
  }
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
