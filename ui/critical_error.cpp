// The critical-error handler: keeps the code DOS passed and marks the record;
// the failing call then returns its extended error to the program.
#include "ui/critical_error.h"

#include "int21/dos.h"

namespace ui {

namespace {

CriticalErrorState g_state = {0, 0, 0};
bool g_installed = false;

void on_critical_error(int code, int device_word) {
  g_state.code = static_cast<uint16_t>(code & 0xFF);
  g_state.device_word = static_cast<uint16_t>(device_word);
  g_state.pending = kCriticalErrorMark;
  // DOS handlers ask for the extended error (59h) here to keep DOS's state
  // sane; the platform has already made it the failing call's result.
}

}  // namespace

void install_critical_handler(int on) {
  if (on != 1 || g_installed) return;
  platform::dos::set_critical_handler(on_critical_error);
  g_installed = true;
}

const CriticalErrorState& critical_error_state() { return g_state; }

bool critical_error_pending() { return g_state.pending == kCriticalErrorMark; }

void clear_critical_error() { g_state = CriticalErrorState{0, 0, 0}; }

}  // namespace ui
