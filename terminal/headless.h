// The headless front end of the tests: scripted keys, the screen as text
// through the presenter's own glyph table, a beep count, a fixed clock, and
// a test hook that runs whenever the program finds no key waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "terminal/dos_keyboard.h"

namespace platform::headless {

// Installs the headless front end and resets the machine: VRAM blank, key
// table and user characters as DOS starts them, input queue empty, beep
// count 0, console cursor home and visible.
void install();

// Keys as the user presses them.
void press(PcKey key, bool shift = false);
void press_return();
void press_escape();
void press_tab();
// UTF-8 text typed at the keyboard (an input method included): arrives as
// CP932 bytes; a character without a CP932 form beeps and is dropped.
void type(const std::string& utf8);
// Raw bytes into the input queue.
void type_raw(const std::string& bytes);

// Runs each time the program polls and no byte is waiting (before the wait
// would start). A program that keeps polling with nothing waiting and no
// hook feeding it is stopped with a test failure after a while, so that a
// scenario cannot hang.
void on_idle(std::function<void()> hook);

// Page 0 as 25 lines of UTF-8 text, each exactly 80 cells (a double-width
// character counts as two), through the presenter's glyphs.
std::string screen_text();
std::string screen_line(int row);
// The attribute byte of a cell of page 0.
uint8_t attribute_at(int col, int row);

int beep_count();
std::string window_title();

// Standard output of the command-line programs: as UTF-8, and as the CP932
// bytes they printed.
std::string printed_text();
std::string printed_bytes();
// What they wrote to standard output as bytes (write_stdout), and printed
// to standard error (CP932).
std::string written_bytes();
std::string error_bytes();
// What the programs read from standard input.
void set_stdin(const std::string& bytes);

// The status that the next shell escape reports (the shell itself does not
// run headless).
void set_shell_status(int status);
// Runs in the place of the shell at each shell escape, with the program and
// the host directory that it would start in: what the user might do there.
void on_shell(std::function<void(const std::string& program, const std::string& host_dir)> hook);

}  // namespace platform::headless
