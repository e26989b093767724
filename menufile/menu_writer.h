// Writing a menu image to its file.
#pragma once

#include "menufile/menu_layout.h"
#include "menufile/save_result.h"

namespace menufile {

enum WriteResult : int { kWritten = 0, kWriteFailed = -2 };

// Writes the first written_length(counter) bytes of the image to an open
// handle in one write, with the colour's high byte 0xFF in the file (in
// memory it is 0 again afterwards, also after a failure). kWritten, or
// kWriteFailed with *err the C library's error number of the failed call
// (ENOSPC for a write that took only part of the bytes).
int write_menu_image(int handle, MenuFile& m, int counter, int* err);

// Creates path (normal attributes; an existing file is replaced whole at
// the close, or not at all, and gets no backup) and writes the image into
// it as above. The result's failure is kCreateFailed or kWriteFailed, with
// err as above; after kWriteFailed the file is as it was before.
SaveResult write_menu_file(const char* path, MenuFile& m, int counter);

}  // namespace menufile
