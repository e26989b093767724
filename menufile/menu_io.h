// Loading a menu file into the menu model and saving the model back.
//
// The saver has two faces: save_menu_file, the core, which writes the
// backup and the file and says why it failed without touching the screen
// (for any program that saves menus, ZORVE's and command-line ones alike),
// and save_menu, ZORVE's front, which shows the progress and error texts on
// row 23.
#pragma once

#include "dos/file_names.h"

namespace menufile {

// Loads name (".MNU" added when it has no extension) into the model. 0:
// loaded; -1: no such file (the empty menu is set up, nothing is shown) or
// a read error (its message stays on row 23). A damaged file (see
// menu_damage.h) is loaded as far as it goes and gives 0, with a warning on
// row 23 that names it and its .bak when there is one.
int load_menu(const char* name);

// The file that load_menu read last, as it found it.
struct LoadedFile {
  char path[dos::kPathSize];  // the name with its extension
  long length;               // bytes; 0 when there was no file
  bool damaged;
};
const LoadedFile& last_loaded();

// Why save_menu_file did not write the file.
enum class SaveFailure {
  kNone = 0,
  kTooManyPieces,     // the texts need more than the 128 pieces a file can number
  kBackupNotCreated,  // name.bak cannot be created: read-only, a directory, a write-protected drive, ...
  kBackupNotWritten,  // the old file could not be copied into it whole: a full disk, a read error, ...
  kCreateFailed,      // the menu file cannot be created
  kWriteFailed,       // its bytes could not be written whole
};

struct SaveResult {
  SaveFailure failure = SaveFailure::kNone;
  int err = 0;          // the C library's error number of the call that failed (0 for kTooManyPieces)
  int first_over = -1;  // kTooManyPieces: the first text that no longer fits (storing order, menu_texts.h)
  char path[dos::kPathSize] = "";    // the menu file: the name, ".MNU" added when it has no extension
  char backup[dos::kPathSize] = "";  // its backup: the name with the extension bak
};

// Saves the model in the current layout as the menu file of `name`, the old
// file first copied to its backup (none for a new menu, or for a name whose
// extension is bak, its own backup). The texts are cut into slots and
// odd-numbered pieces and the file is exactly 1242 + 32 x the piece counter
// bytes long (menu_layout.h); the model's slots, flags and pieces are
// rewritten, its texts are kept, and the colour's high byte stays 0 in
// memory.
//
// Nothing is ever lost: the backup and the file are each replaced whole or
// not at all (int21/dos.h), and both are written and flushed to the disk
// before either takes its name, the backup first. So a failure before that
// (any of the failures above) leaves the file and the older backup as they
// were; a backup that cannot be made stops the save before the file is
// touched. Only a failure of the file's very last step (its rename) leaves
// the backup already holding a copy of the file, which is still the old
// one. The same save works again once the cause is gone.
SaveResult save_menu_file(const char* name);

// Whether saving `name` now would replace a .bak that is longer than the
// damaged file last loaded from it (so a copy of the damaged file would take
// the place of what is likely its good predecessor): the caller should ask
// first. A successful save of that file makes it whole again.
bool backup_at_risk(const char* name);

// ZORVE's save (f1): save_menu_file with the progress text on row 23,
// cleared after success. 0: written; -1: not written, the message of the
// failure stays on row 23 (with a beep) and errno is the failed call's.
int save_menu(const char* name);

// The result of the last save_menu.
const SaveResult& last_save();

}  // namespace menufile
