// Row 23 messages.
#include "config/status_line.h"

#include "screen/text_screen.h"

namespace config {

void show_status(int col, uint8_t attr, const char* text, int width) {
  screen::clear_cells(col, kStatusRow, attr, width);
  screen::put_text_n(col, kStatusRow, attr, text, width);
}

}  // namespace config
