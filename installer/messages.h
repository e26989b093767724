// The message area (rows 19-22 inside the lower frame), the key-help line on
// row 24, the waits for Enter and the console cursor.
#pragma once

#include <cstdint>

#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"

namespace installer {

// Attributes of the installer's screen.
using screen::kCyan;
using screen::kGreen;
using screen::kRed;
using screen::kWhite;
using screen::kYellow;
inline constexpr uint8_t kYellowReverse = screen::reversed(kYellow);
inline constexpr uint8_t kWhiteReverse = screen::reversed(kWhite);
inline constexpr uint8_t kWhiteBlink = kWhite | screen::kBlink;

// The message area: four rows of 70 cells from column 5.
inline constexpr int kMessageCol = 5;
inline constexpr int kMessageRow = 19;
inline constexpr int kMessageLines = 4;
inline constexpr int kMessageWidth = 70;

// The key-help lines.
enum KeyHelp : int {
  kHelpConfirmInstall = 0,
  kHelpTextField = 1,
  kHelpChoice = 2,
  kHelpEnterToGoOn = 3,
  kHelpEnter = 4,
  kHelpConfirmAbort = 5,
  kHelpRetryReinput = 6,
  kHelpRetryQuit = 7,
};

// Each line on its row of the area, padded to 70 cells; an empty line blanks
// its row.
void show_message_box(const char* line1, const char* line2, const char* line3, const char* line4, uint8_t attr);
// Key-help line n on row 24; the key map (F12) then shows what its keys do.
void show_key_help(int n);
// The keys of key-help line n for the key map, which a field given them
// shows with its editing keys.
const screen::ModeKeys& key_help_keys(int n);

void cursor_on();
void cursor_off();

// The next key of poll_command_key (printable bytes and no key are read
// past).
screen::KeyCode read_command_key();

// Key-help line n, the cursor off, then keys until Enter.
void wait_for_return(int help);
// wait_for_return with key-help line 4.
void wait_for_enter();

// A message that the user acknowledges: the box, a beep when asked for, and
// wait_for_return(help).
void show_and_wait(const char* line1, const char* line2, const char* line3, const char* line4, uint8_t attr,
                   bool beep, int help);

// Breaks a text into lines of the message area's width, each after the
// last `break_after` byte that fits (0, or none in reach: after the last
// whole character that fits). Unused lines are empty; what needs more than
// max_lines is cut. Returns the lines used.
inline constexpr int kLineBuffer = 128;
int wrap_text(const char* text, char (*lines)[kLineBuffer], int max_lines, char break_after);

// Formats into a 512-byte buffer and writes it with put_text.
void print_at(int col, int row, uint8_t attr, const char* format, ...) __attribute__((format(printf, 4, 5)));

}  // namespace installer
