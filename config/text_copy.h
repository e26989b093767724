// Bounded copies of Shift-JIS texts into fixed fields: never more than the
// field holds, always a closing NUL, never half a double-byte character.
#pragma once

namespace config {

// Copies at most n bytes of src (less at its NUL) into out, which holds
// capacity bytes with the NUL; a double-byte character that would not fit
// whole is left out. Returns the bytes copied.
int copy_text(char* out, int capacity, const char* src, int n);
// The same up to src's NUL.
int copy_text(char* out, int capacity, const char* src);

}  // namespace config
