// Writing a menu image to its file.
#pragma once

#include "menufile/menu_layout.h"

namespace menufile {

enum WriteResult : int { kWritten = 0, kCreateFailed = -1, kWriteFailed = -2 };

// Creates path (normal attributes; an existing file is emptied) and writes
// the first written_length(counter) bytes of the image in one write, with
// the colour's high byte 0xFF in the file (in memory it is 0 again
// afterwards, also after a failure). On failure *err gets the C library's
// error number of the failed call (ENOSPC for a write that took only part
// of the bytes).
int write_menu_file(const char* path, MenuFile& m, int counter, int* err);

}  // namespace menufile
