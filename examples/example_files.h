// The example files of the repository, written by the system's own code:
// ZORVA.CNF through the configuration writer, a chain of three menus through
// the menu saver, and a menu.com menu file for the converter.
#pragma once

namespace examples {

// The files, in the current directory of the current drive.
inline constexpr const char* kFiles[] = {"ZORVA.CNF", "MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU", "MENUCOM.TXT"};

// Writes every file anew. 0, or -1 when one could not be written.
int write_example_files();

}  // namespace examples
