// Fatal start-up errors.
#include "tool/fatal_error.h"

#include "config/status_line.h"
#include "platform/session.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace tool {

namespace {
constexpr int kMessageCells = 69;
}  // namespace

void show_fatal_error(const char* message) {
  config::show_status(0, screen::kYellow, message, kMessageCells);
  screen::beep();
  platform::print_after_exit(message);
}

}  // namespace tool
