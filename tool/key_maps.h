// What the menu tool's keys do in each of its modes, for the key map (F12):
// the file-name prompt, the fields of the menu editor, the function-key
// editor's two columns and the two windows that ask for a path. The field
// in front of the user adds its own editing keys (ui/line_editor.h).
#pragma once

#include "screen/key_map.h"

namespace tool {

// The mode keys of the prompt or of a menu field, by edit_position; null
// for any other position.
const screen::ModeKeys* mode_keys(int position);

extern const screen::ModeKeys kFunctionKeyLabelKeys;
extern const screen::ModeKeys kFunctionKeyStringKeys;
extern const screen::ModeKeys kChangeDirectoryKeys;
extern const screen::ModeKeys kImportKeys;

}  // namespace tool
