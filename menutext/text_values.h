// Texts as TOML values in the text form, written in CP932 (the platform
// turns the document into UTF-8). A text is a string, in double quotes, or
// in single quotes when it holds a backslash (a DOS path) and can be taken
// literally. A text with bytes that Unicode cannot show as they are (half a
// double-byte character, a code of the NEC rows or of the user-defined
// area that has no Unicode form, one of the few codes whose Unicode form
// reads back as another code) is an array of strings and codes instead:
// 0xNN for one byte, 0xNNNN for a double-byte code, read back byte for byte.
// Control bytes stay in strings, escaped as TOML escapes them ("\t",
// "\u001B").
#pragma once

#include <string>
#include <vector>

namespace menutext {

// Appends the value of a text of n bytes (no NUL among them).
void append_text(std::string& out, const char* text, int n);
void append_text(std::string& out, const char* text);

// Appends the value of an item's command: the command as stored (a single
// '&' separates two commands, "&&" is a literal '&') when it is one
// command, else an array of its parts as the command editor shows them, one
// a line, when they join back into exactly the same command.
void append_command(std::string& out, const char* command);

// The parts of a command, as append_command shows them: true when the
// command shows as parts, false (parts empty) when it shows whole.
bool command_parts(const char* command, std::vector<std::string>& parts);

// A line of a listing (CP932) with its control bytes escaped as the text
// form escapes them ("\t", "\u001B"), so that no byte of a menu reaches a
// terminal as a control sequence.
std::string printable(const std::string& line);

}  // namespace menutext
