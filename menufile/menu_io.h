// Loading a menu file into the menu model and saving the model back, with
// the progress and error texts on row 23.
#pragma once

namespace menufile {

// Loads name (".MNU" added when it has no extension) into the model. 0:
// loaded; -1: no such file (the empty menu is set up, nothing is shown) or
// a read error (its message stays on row 23).
int load_menu(const char* name);

// Saves the model as name (".MNU" added when it has no extension) in the
// current layout, after copying the old file to the name with the
// extension bak. 0: written; -1: not written, the message stays on row 23.
// When the texts need more pieces than a file can number, nothing is
// written and neither the file nor its backup is touched. A save that fails
// on a full disk leaves the old file as it was: a backup that cannot be
// written whole stops the save before the file is touched, and a failed
// write over the file puts its old bytes back from the backup.
int save_menu(const char* name);

}  // namespace menufile
