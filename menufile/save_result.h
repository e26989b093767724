// What a save of a menu file reports to its caller, whichever writes it:
// the saver (with its backup) or the plain writer of a new file.
#pragma once

#include "dos/file_names.h"

namespace menufile {

// Why a menu file was not written.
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
  char path[dos::kPathSize] = "";    // the menu file
  char backup[dos::kPathSize] = "";  // its backup (the saver only): the name with the extension bak

  bool ok() const { return failure == SaveFailure::kNone; }
};

}  // namespace menufile
