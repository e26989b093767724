// The ten edit positions of the form, each with its help text, its keys
// and its checks, and the abort confirmation that ESC opens from any of
// them.
#pragma once

#include "screen/keyboard.h"

namespace installer {

inline constexpr int kPositionCount = 10;

// Runs position pos (1-10) until a key ends it: TAB, down, up or Enter
// (the value then redrawn at rest), or kNoKey when the run has ended.
screen::KeyCode run_edit_position(int pos);

// "中断します。よろしいですか。": Enter leaves the installer with status 0,
// ESC returns to the position; other keys are ignored.
void confirm_abort();

}  // namespace installer
