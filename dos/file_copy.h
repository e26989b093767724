// Copying a file with its time stamp, and the time stamp of a handle.
#pragma once

#include <cstdint>

namespace dos {

// 32 bits: the DOS date in the high half, the DOS time in the low half; all
// bits set on failure.
uint32_t get_file_time(int handle);
// Sets a handle's date and time from the same 32 bits: 0, or -1.
int set_file_time(int handle, uint32_t date_time);

// Copies source to target (created or emptied) through a buffer of
// buffer_size bytes (0: 16384) and gives the target the source's date and
// time. 0 copied; -1 no memory for the buffer; -2 source not opened; -3
// target not opened or created, or the same file as the source (which is
// then left as it was); -4 a write wrote fewer bytes than asked (or the
// close could not give the bytes the target's name); -5 the time stamp was
// not set. The target is replaced whole or not at all: after -4 it is as it
// was before the copy. Everything opened is closed on every path.
int copy_file(const char* source, const char* target, int buffer_size);

}  // namespace dos
