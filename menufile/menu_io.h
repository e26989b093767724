// Loading a menu file into a menu model and saving a model back.
//
// The loader and the saver each have two faces: a core (load_menu_file,
// save_menu_file) that works on the model it is given and says what
// happened without touching the screen, for any program that reads or
// saves menus, ZORVE's and command-line ones alike; and ZORVE's front
// (load_menu, save_menu) on the one menu in memory, which shows the
// progress and error texts on row 23.
#pragma once

#include "dos/file_names.h"
#include "menufile/menu_model.h"
#include "menufile/save_result.h"

namespace menufile {

// The file that a load read, as it found it.
struct LoadedFile {
  char path[dos::kPathSize];  // the name with its extension
  long length;               // bytes; 0 when there was no file
  bool damaged;              // shorter than its layout says (menu_damage.h)
};

// Why load_menu_file did not load a file.
enum class LoadFailure {
  kNone = 0,
  kNoFile,      // it cannot be opened: the model is as it was
  kReadFailed,  // a read failed: the model holds what was read
  kSeekFailed,  // the body of an older layout could not be reached: the same
};

struct LoadResult {
  LoadFailure failure = LoadFailure::kNone;
  int err = 0;         // the C library's error number of the failed call
  LoadedFile file{};
  int colour = 0;      // the colour code of the menu read (menu_model.h)
};

// Reads name (".MNU" added when it has no extension) into the model: its
// image cleared first, then read in its layout (the two older ones become
// version 9), the item texts composed and the colour word reduced to the
// code, which the result gives. A damaged file is read as far as it goes
// and is no failure (file.damaged says so).
LoadResult load_menu_file(MenuModel& model, const char* name);

// ZORVE's load into the one menu in memory: 0, loaded; -1, no such file
// (the empty menu is set up, nothing is shown) or a read error (its message
// stays on row 23). A damaged file gives 0, with a warning on row 23 that
// names it and its .bak when there is one. The menu's colour becomes the
// colour of new menus.
int load_menu(const char* name);

// The file that load_menu read last.
const LoadedFile& last_loaded();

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
//
// Backup::kNone writes the file alone, as whole, for a caller that keeps
// the old version itself (a merge driver writing over git's own copy).
enum class Backup { kKeep, kNone };
SaveResult save_menu_file(MenuModel& model, const char* name, Backup backup = Backup::kKeep);

// Whether saving `name` now would replace a .bak that is longer than the
// damaged file last loaded from it (so a copy of the damaged file would take
// the place of what is likely its good predecessor): the caller should ask
// first. A successful save of that file makes it whole again.
bool backup_at_risk(const char* name);

// ZORVE's save (f1) of the one menu in memory: save_menu_file with the
// progress text on row 23, cleared after success. 0: written; -1: not
// written, the message of the failure stays on row 23 (with a beep) and
// last_save() says why.
int save_menu(const char* name);

// The result of the last save_menu.
const SaveResult& last_save();

}  // namespace menufile
