// The critical-error record and its handler.
//
// While the handler is installed, a DOS critical error (write-protected
// disk, drive not ready, read or write fault, ...) does not ask the user
// anything: the failing DOS call returns its error, and the record keeps
// what happened until a dialog or the installer reads and clears it.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr uint16_t kCriticalErrorMark = 0x53;  // 'S'

struct CriticalErrorState {
  uint16_t pending;      // kCriticalErrorMark after a critical error, else 0
  uint16_t code;         // the low byte of the error number DOS passed (0 write protect, 2 not ready, ...)
  uint16_t device_word;  // the device error word DOS passed with it
};

// 1 installs the handler (installing it again changes nothing); 0 leaves it
// in place: once installed, it stays for the rest of the run.
void install_critical_handler(int on);

const CriticalErrorState& critical_error_state();
bool critical_error_pending();
// Clears the mark, the code and the device word.
void clear_critical_error();

}  // namespace ui
