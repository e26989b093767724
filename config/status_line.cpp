// Row 23 messages.
#include "config/status_line.h"

#include "config/settings.h"
#include "screen/text_screen.h"

namespace config {

// Blanks the cells before writing, so a shorter text leaves no tail of a longer one.
void show_status(int col, uint8_t attr, const char* text, int width) {
  screen::clear_cells(col, kStatusRow, attr, width);
  screen::put_text_n(col, kStatusRow, attr, text, width);
}

void show_message(const char* text) { show_status(0, screen::kYellow, text, kStatusWidth); }

// The cast loses nothing: colour 7, the largest, is stored as 0xE1.
void clear_message() { show_status(0, static_cast<uint8_t>(settings.data), "", kStatusWidth); }

}  // namespace config
