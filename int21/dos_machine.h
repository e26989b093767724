// Resets of the emulated DOS, for start-up and the tests.
#pragma once

namespace platform {

// The DOS version that INT 21h AH=30h reports (7.10 unless a test sets
// another).
void set_dos_version(int major, int minor);

// Builds the emulated conventional memory again: the memory-control-block
// chain, the program segment prefix and the environment block made from
// the NULL-terminated list of "NAME=value" strings (the process environment
// when null).
void reset_dos_memory(const char* const* environment);

}  // namespace platform
