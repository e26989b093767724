// The saver's core: the backup copy and the menu image written together,
// each replaced whole or not at all, without a word on the screen.
//
// Both files are DOS creates, whose bytes take their names only at the
// close (int21/dos.h). The save writes the backup (a copy of the old
// file, with its date and time) and the new image, flushes both to the
// disk when there is an old file, and only then closes the backup and then
// the file. Every failure before those closes abandons both creates, so the
// old file and the older backup stay as they were.
#include <cstring>

#include "dos/file_copy.h"
#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menufile/menu_writer.h"

namespace menufile {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

constexpr int kCopyBuffer = 16384;

// The handles of one save; whatever is still open when a save fails is
// abandoned (the creates) or closed (the old file).
struct SaveFiles {
  int old_file = -1;
  int backup = -1;
  int menu = -1;
  ~SaveFiles() {
    if (backup >= 0) clib::abandon(backup);
    if (menu >= 0) clib::abandon(menu);
    if (old_file >= 0) clib::close(old_file);
  }
};

SaveFailure failed(SaveResult* r, SaveFailure why, int err) {
  r->failure = why;
  r->err = err;
  return why;
}

// Copies the old file into the backup's handle: 0, or the C library's error
// number of the read or write that failed (a partial write: the disk is full).
int copy_old_bytes(int from, int to) {
  char buffer[kCopyBuffer];
  for (;;) {
    int got = clib::read(from, buffer, sizeof buffer);
    if (got < 0) return clib::last_errno();
    if (got == 0) return 0;
    int put = clib::write(to, buffer, static_cast<unsigned>(got));
    if (put != got) return put < 0 ? clib::last_errno() : clib::kENOSPC;
  }
}

// Opens the old file and writes its copy into a create of the backup. A
// menu without a file (and a name that is its own backup) needs no backup.
SaveFailure write_backup(SaveResult* r, SaveFiles* f) {
  f->old_file = clib::open(r->path, pd::kRead | pd::kDenyNone);
  if (f->old_file < 0) {
    int err = clib::last_errno();
    return err == clib::kENOENT ? SaveFailure::kNone : failed(r, SaveFailure::kBackupNotCreated, err);
  }
  if (pd::same_file(r->path, r->backup)) return SaveFailure::kNone;
  f->backup = clib::creat(r->backup);
  if (f->backup < 0) return failed(r, SaveFailure::kBackupNotCreated, clib::last_errno());
  if (int err = copy_old_bytes(f->old_file, f->backup)) return failed(r, SaveFailure::kBackupNotWritten, err);
  // A backup whose time stamp could not be set still holds every byte.
  uint32_t stamp = dos::get_file_time(f->old_file);
  if (stamp != 0xFFFFFFFFu) dos::set_file_time(f->backup, stamp);
  clib::close(f->old_file);
  f->old_file = -1;
  return SaveFailure::kNone;
}

// Closes a create, so that its bytes take its name: 0 or the error number.
int close_create(int* handle) {
  if (*handle < 0) return 0;
  int rc = clib::close(*handle);
  *handle = -1;
  return rc == 0 ? 0 : clib::last_errno();
}

SaveFailure write_menu(MenuModel& model, SaveResult* r, SaveFiles* f) {
  f->menu = clib::creat(r->path);
  if (f->menu < 0) return failed(r, SaveFailure::kCreateFailed, clib::last_errno());
  int counter = store_item_texts(model.file, model.texts(), nullptr);
  int err = 0;
  if (write_menu_image(f->menu, model.file, counter, &err) != kWritten) return failed(r, SaveFailure::kWriteFailed, err);
  // Where an old file is replaced, both files are on the disk before either
  // takes its name (a first save puts no old bytes at risk).
  if (f->backup >= 0) {
    if (clib::commit(f->backup) != 0) return failed(r, SaveFailure::kBackupNotWritten, clib::last_errno());
    if (clib::commit(f->menu) != 0) return failed(r, SaveFailure::kWriteFailed, clib::last_errno());
  }
  if (int e = close_create(&f->backup)) return failed(r, SaveFailure::kBackupNotWritten, e);
  if (int e = close_create(&f->menu)) return failed(r, SaveFailure::kWriteFailed, e);
  return SaveFailure::kNone;
}

}  // namespace

SaveResult save_menu_file(MenuModel& model, const char* name, Backup backup) {
  SaveResult r;
  dos::default_extension(r.path, sizeof r.path, name, "MNU");
  dos::replace_extension(r.backup, sizeof r.backup, name, "bak");
  if (count_pieces(model.texts(), &r.first_over) > kMaxPieces) {
    r.failure = SaveFailure::kTooManyPieces;
    return r;
  }
  r.first_over = -1;
  SaveFiles files;
  if (backup == Backup::kKeep && write_backup(&r, &files) != SaveFailure::kNone) return r;
  if (write_menu(model, &r, &files) != SaveFailure::kNone) return r;
  forget_damage(r.path);
  return r;
}

bool backup_at_risk(const char* name) {
  const LoadedFile& loaded = last_loaded();
  char path[dos::kPathSize];
  char backup[dos::kPathSize];
  dos::default_extension(path, sizeof path, name, "MNU");
  dos::replace_extension(backup, sizeof backup, name, "bak");
  if (!loaded.damaged || std::strcmp(path, loaded.path) != 0) return false;
  int handle = clib::open(backup, pd::kRead | pd::kDenyNone);
  if (handle < 0) return false;
  long length = clib::lseek(handle, 0, pd::kFromEnd);
  clib::close(handle);
  return length > loaded.length;
}

}  // namespace menufile
