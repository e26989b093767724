// Program-wide state of the menu tool, owned by its main program and read
// and written by the display and the editors.
#pragma once

#include <cstdint>

#include "dos/file_names.h"
#include "screen/keyboard.h"

namespace tool {

inline constexpr int kMenuNameBytes = 81;
inline constexpr int kStackLimit = 63;    // names the stack holds at most
inline constexpr int kStackEntries = 64;  // entries of the MenuStack block

// The current menu file name as the user gave it (no extension needed).
extern char menu_name[kMenuNameBytes + 1];
// Where ZORVA.CNF is looked for: the program's own directory or /H=.
extern char home_dir[dos::kPathSize];

// 0 the window layout, 1 the full-screen layout.
extern int16_t layout;
// Which field the editor is on (it also selects the key labels of row 24).
extern int16_t edit_position;

// The values of edit_position: the file-name prompt, the three head fields,
// a step that passes on to the first item, 5 + 3i + f for field f (header,
// directory, command) of item i, and the two editors that the menu editor
// opens.
inline constexpr int kPromptPosition = 0;
inline constexpr int kTitlePosition = 1;
inline constexpr int kMenuDirPosition = 2;
inline constexpr int kNextMenuPosition = 3;
inline constexpr int kPassingPosition = 4;
inline constexpr int kFirstItemPosition = 5;
inline constexpr int kFieldsPerItem = 3;
inline constexpr int kLastItemPosition = 64;
inline constexpr int kFunctionKeyPosition = 65;
inline constexpr int kCommandEditorPosition = 66;

// The fields of an item, in the order of their positions.
inline constexpr int kHeaderField = 0, kDirField = 1, kCommandField = 2;

constexpr bool is_item_position(int position) {
  return position >= kFirstItemPosition && position <= kLastItemPosition;
}
constexpr int item_position(int item, int field) { return kFirstItemPosition + kFieldsPerItem * item + field; }
constexpr int item_of(int position) { return (position - kFirstItemPosition) / kFieldsPerItem; }
constexpr int item_field_of(int position) { return (position - kFirstItemPosition) % kFieldsPerItem; }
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
