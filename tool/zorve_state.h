// Program-wide state of the menu tool, owned by its main program and read
// and written by the display and the editors.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"

namespace tool {

inline constexpr int kMenuNameBytes = 81;
inline constexpr int kHomeDirSize = 261;
inline constexpr int kStackLimit = 63;    // names the stack holds at most
inline constexpr int kStackEntries = 64;  // entries of the MenuStack block

// The current menu file name as the user gave it (no extension needed).
extern char menu_name[kMenuNameBytes + 1];
// Where ZORVA.CNF is looked for: the program's own directory or /H=.
extern char home_dir[kHomeDirSize];

// 0 the window layout, 1 the full-screen layout.
extern int16_t layout;
// Which field the editor is on: 0 the file-name prompt, 1 title, 2 menu
// directory, 3 next menu, 4 passing to 5, 5 + 3i + f the header (f 0),
// directory (1) and command (2) of item i, 65 the function-key editor, 66
// the command editor.
extern int16_t edit_position;
// 1 insert, 0 overwrite: shared by every input field.
extern int16_t insert_mode;

// The way back along the chain of next menus. An entry holds a whole
// menu_name, so that any name the prompt accepts can be pushed.
struct MenuStackEntry {
  char name[kMenuNameBytes + 1];
};
extern MenuStackEntry* MenuStack;  // kStackEntries entries, allocated at start
extern int16_t stack_depth;        // 0-63

// ASCII frames (/K) are kept by the configuration library, whose writer
// draws a rule too: config::ascii_frames().

extern int16_t boot_drive;     // 1 = A:
extern int16_t lfn_available;  // the boot drive offers long names

// The user's own function-key table, put back at exit and around the shell.
extern screen::FunctionKeyTable saved_key_table;

}  // namespace tool
