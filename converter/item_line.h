// The item lines of a menu.com menu file: fields separated by the byte
// 0x01, field 1 the header and field 2 the command.
#pragma once

namespace converter {

inline constexpr char kFieldSeparator = 0x01;

// Splits the line in place into at most max fields and returns their number.
// Blanks at the start of a field are skipped; a run of 0x01 bytes is one
// separator; a 0x01 after a double-byte lead byte belongs to the character.
// Fields after the max-th are ignored.
int split_item_line(char* line, char** fields, int max);

}  // namespace converter
