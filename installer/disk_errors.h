// The disk-error prompts: the message of a recorded DOS critical error (or
// the C library's text for errno), the drive it happened on in full-width
// characters, and the two callbacks that ask the user to retry, re-input or
// quit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace installer {

// The callback of retrying_call: -1 repeats the failed operation; any other
// value gives up and lets the failure be reported.
using OnDiskError = int16_t (*)();
inline constexpr int16_t kRetry = -1;

// The message of the recorded critical error, or the C library's message
// for the current errno; clears the record.
const char* disk_error_text();

// Each byte of a single-byte text as the double-byte character of the same
// meaning (ASCII to full-width forms, half-width to full-width katakana);
// double-byte characters are kept. Cut to what fits `size`.
void to_full_width(char* out, size_t size, const char* text);

// "ドライブ　" and error_drive upper-cased in full-width characters.
char* drive_label(char* buffer, size_t size);

// The form's prompt: 0 when no critical error is recorded; else Enter
// retries (-1), CLR asks for re-input (1, reinput_requested set) and ESC
// leaves the installer with status 1 (0 is returned then).
int16_t retry_or_reinput();
// The installation's prompt: the same without re-input.
int16_t retry_or_quit();

}  // namespace installer
