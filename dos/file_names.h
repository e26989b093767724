// File names: default and replaced extensions, the extension of a name and
// a directory joined with a name. Names are Shift-JIS: a byte after a lead
// byte is never taken for a separator or a dot.
//
// Every destination comes with its size; a result that does not fit is
// refused (-1 or null) and the destination is left empty or unchanged, so
// that no call writes past a buffer or hands on a cut name.
#pragma once

#include <cstddef>

namespace dos {

// The room of a DOS path: 260 bytes, as the long-name calls take them, and
// the NUL.
inline constexpr int kPathSize = 261;

// destination := name, with "." and the extension (given without dot)
// appended when the name has none. Returns the length of the existing
// extension, 0 when one was appended, -1 when the result does not fit.
int default_extension(char* destination, size_t size, const char* name, const char* extension);

// destination := name cut after the last "." of its last path component
// ("." appended when there is none), then the extension. 0, or -1 when the
// result does not fit.
int replace_extension(char* destination, size_t size, const char* name, const char* extension);

// destination := the bytes after the last "." of the last path component,
// not counting a dot that is the name's first byte (empty if none); returns
// their count, or -1 when they do not fit.
int get_extension(char* destination, size_t size, const char* name);

// Appends "\" unless the directory (size bytes of room) already ends in a
// "\" that is not the second byte of a double-byte character, then the name;
// an empty directory becomes the name. Returns the directory, or null (the
// directory unchanged) when the result does not fit.
char* join_path(char* directory, size_t size, const char* name);

}  // namespace dos
