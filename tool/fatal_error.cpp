// Fatal start-up errors.
#include "tool/fatal_error.h"

#include "config/status_line.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "terminal/session.h"

namespace tool {

namespace {
}  // namespace

// Has no exit of its own: it returns after the three calls, and ending the program is left to the
// caller.
void show_fatal_error(const char* message) {
  config::show_message(message);
  screen::beep();
  platform::print_after_exit(message);
}

}  // namespace tool
