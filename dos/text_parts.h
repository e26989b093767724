// Texts taken apart at a separator byte (the '&' between commands, the '\'
// between path components) and texts with a prefix put in front.
#pragma once

#include <cstddef>

namespace dos {

// Splits text in place at the separator byte (never at the second byte of a
// double-byte character) into at most max - 1 parts, entered in list (max
// entries); blanks at the start of a part are skipped, and a doubled
// separator stands for one separator byte inside a part. The entry after
// the last part is set to null. Returns the number of parts, or -1 when a
// max-th part would start (the list then holds max part starts and no null).
int split_at(char* text, char** list, int max, char separator);

// Inserts prefix in front of text (size bytes of room). 0, or -1 with the
// text unchanged when the result does not fit.
int prepend_string(char* text, size_t size, const char* prefix);

}  // namespace dos
