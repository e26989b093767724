// An item's command as a list of '&'-separated parts: edited one part per
// line in the full-screen text editor, or replaced by the lines of a text
// file. A single '&' separates two commands; "&&" stands for a literal '&'.
#pragma once

namespace tool {

// The buffer (496 bytes + NUL) is replaced by the edited, joined text. It
// is left as it was when the command does not fit the editor's lines (50
// parts or more, or a part longer than 126 bytes: a message says so), when
// the editor cannot open, and when the user leaves a text that is too long
// without changing it (ESC after the too-long message).
void run_command_editor(char* text);
// The buffer (496 bytes + NUL) is replaced by the joined lines of a file,
// or left as it was after ESC.
void import_command_file(char* text);
}  // namespace tool
