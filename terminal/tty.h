// The terminal device under the front end: raw mode and putting it back,
// waiting for input or a resize, whole writes, the window size.
//
// restore() is what every way out calls, signal handlers included: it only
// write()s a prepared byte sequence and calls tcsetattr, takes no lock and
// allocates nothing, and does nothing when the terminal is not taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::tty {

// Opens the terminal on these descriptors: saves its settings and installs
// the resize handler (SIGWINCH). False when in_fd is not a terminal.
bool open(int in_fd, int out_fd);

// Takes the terminal: raw mode (bytes as typed, no echo, no signals or flow
// control from keys, no output processing). From then on restore() puts it
// back.
bool take();

// What restore() writes before the settings go back (the front end's
// leave-the-screen sequence); at most kMaxRestore bytes are kept.
inline constexpr size_t kMaxRestore = 256;
void set_restore_sequence(const std::string& bytes);

// Puts the terminal back as open() found it, if it is taken.
// Async-signal-safe and idempotent.
void restore();

void write_all(const char* bytes, size_t n);
inline void write_all(const std::string& s) { write_all(s.data(), s.size()); }

// Waits up to ms (0: no wait) for input or a resize, and reads what input
// there is. Returns the number of bytes read, 0 when none came, -1 when the
// terminal has gone away. *resized tells whether the window size changed.
int read_input(uint8_t* buf, size_t size, int ms, bool* resized);

// The window size; false when the terminal does not say.
bool window_size(int* columns, int* rows);

}  // namespace platform::tty
