// Lines of comma-separated fields (the configuration file's lines).
//
// Fields are separated by ','; a field may be enclosed in double quotes, and
// inside them two double quotes stand for one; ';' ends the line's data
// wherever it stands, inside quotes too; text between a closing quote and
// the next comma is ignored; an empty field between commas is "none".
//
// The caller passes its buffers and their number: field k goes into
// buffers[k], each holding at least n bytes (no field is longer than the
// line). A field beyond the list is counted but not stored, so a caller sees
// that a line had more fields than it takes. The buffers themselves are
// never replaced: a none field leaves its buffer empty and, when the caller
// asks for it, null in fields[k] (fields[k] = buffers[k] for a stored
// field), so the same list serves every line.
#pragma once

#include "int21/clib.h"

namespace dos {

// The work buffer of one line.
inline constexpr int kFieldLineBuffer = 1024;

// Splits a line (NUL-terminated) into fields as described above; the line
// is first copied whole into buffers[0] (when the list has an entry); each
// buffer holds at least the line's length + 1 bytes.
// fields may be null. Returns the number of fields.
int split_fields(const char* line, char* const* buffers, int count, const char** fields);

// Reads one line with read_line (n as there) and splits it. Returns the
// number of fields, or -1 at the end of the file.
int read_fields(platform::clib::Stream* file, int n, char* const* buffers, int count,
                const char** fields = nullptr);

// The same with read_whole_line: the fields of a line's first n - 1 bytes,
// whatever its length; the rest of a longer line is skipped.
int read_whole_line_fields(platform::clib::Stream* file, int n, char* const* buffers, int count,
                           const char** fields = nullptr);

}  // namespace dos
