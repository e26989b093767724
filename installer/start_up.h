// The installer's start-up and its undoing. Start-up installs the
// critical-error handler, ignores the break key, saves the user's DOS key
// table and installs the installer's own, defines the key glyphs, switches
// the function-key line off, sets the form's defaults and draws the screen.
//
// leave_installer undoes it and ends the run: the program body then
// returns the exit status, and every step still on the way back does
// nothing but close what it had opened.
#pragma once

#include "screen/keyboard.h"

namespace installer {

void start_installer();

// Clears the screen, puts the cursor on, the user's key table and the
// previous glyph patterns back, and ends the run with the status (0 after a
// normal end, 1 after a fatal error or a quit from a disk-error prompt).
// Only the first call of a run counts.
void leave_installer(int status);

bool installer_ended();
int installer_status();

// The key table that the installer sets: function keys ESC and a letter,
// INS ESC I, DEL ESC D, the cursor keys, CLR and HOME their control codes;
// ROLL UP, ROLL DOWN and HELP type nothing.
const screen::FunctionKeyTable& installer_key_table();

}  // namespace installer
