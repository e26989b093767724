// The report of a DOS critical error that the handler has recorded: its
// message in a confirmation box, and the user's choice to try again or to
// give up.
#pragma once

#include <cstdint>

namespace ui {

// Results of report_critical_error.
inline constexpr int kNoCriticalError = 0;
inline constexpr int kTryAgain = 1;
inline constexpr int kGiveUp = -1;

// left, top, right: the edges of the caller's window, which the box is
// centred in. kNoCriticalError when none is pending; otherwise kTryAgain
// (f1) or kGiveUp (f10, or a box that could not be shown). The record is
// cleared in every case.
int report_critical_error(int left, int top, int right, uint8_t attr);

}  // namespace ui
