// The names of a conversion: upper-cased arguments, the output base and the
// names of the files of the chain, and the directory of the input.
#pragma once

#include <cstddef>

namespace converter {

// The output base: the name without the extension of its last component
// (a dot in a directory name stays).
void remove_extension(char* name);

// File n of the chain: the base for the first, the base and n after it.
// False when that does not fit size bytes.
bool file_base(char* out, size_t size, const char* base, int n);

// The input's drive and directory without a final backslash (a root keeps
// it); the current directory when the input names none. dir holds 81 bytes.
void input_directory(const char* path, char* dir);

}  // namespace converter
