// Text files line by line.
#pragma once

#include "int21/clib.h"

namespace dos {

// The longest line read_line takes, its line end included.
inline constexpr int kLineBuffer = 516;

// Reads one line of at most n - 1 bytes (n at most 516; the destination
// holds n bytes) and removes its line end when it has one; a longer line
// comes in pieces of n - 1 bytes (a line end right after a piece ends that
// piece: a line of exactly n - 1 bytes is one line). Returns nonzero, or 0
// at the end of the file (destination unchanged). n below 2 reads nothing
// and returns 0.
int read_line(char* destination, int n, platform::clib::Stream* file);

// Reads one line as read_line does, but a line longer than n - 1 bytes is
// still one line: it is cut after its last whole character within n - 1
// bytes and the rest of it is skipped up to its line end, so that no part
// of it is ever taken for a line of its own.
int read_whole_line(char* destination, int n, platform::clib::Stream* file);

}  // namespace dos
