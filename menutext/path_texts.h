// DOS path texts as ZORVT takes them apart (Shift-JIS: the byte after a
// lead byte is never a separator): the last part of a path, its directory,
// a full path with "." and ".." resolved, and names in capitals.
#pragma once

#include <string>

namespace menutext {

// Where the last part of a path begins (after its last '\', '/' or ':').
const char* last_part(const char* path);
// The path without its last part and the separator before it ("A:\" for
// "A:\MAIN.MNU", "A:\DIR" for "A:\DIR\MAIN.MNU").
std::string directory_of(const char* path);

// A full path ("X:\..." with '\' separators) of a name seen from a
// directory (itself a full path): a name with a drive and root stays as it
// is, a root name ("\DIR") goes on the directory's drive, a drive-relative
// name ("B:DIR") starts at that drive's current directory, any other name
// is joined to the directory. "." and ".." are resolved ("..": never above
// the root); '/' counts as '\'.
std::string full_path(const std::string& dir, const char* name);

// The text with its ASCII letters in capitals (second bytes of double-byte
// characters untouched).
std::string upper_case(const std::string& text);

}  // namespace menutext
