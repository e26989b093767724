// The message line of the menu tool (row 23): progress and error texts that
// cover a fixed number of cells, and their clearing.
#pragma once

#include <cstdint>

namespace config {

inline constexpr int kStatusRow = 23;
// The cells from column 0 that the menu tool's messages take.
inline constexpr int kStatusWidth = 69;

// Blanks width cells of row 23 from col in attr and shows at most width
// bytes of text there (a double-byte character cut by the limit is left out).
void show_status(int col, uint8_t attr, const char* text, int width);
// A progress or error message of the menu tool: yellow, from column 0,
// kStatusWidth cells.
void show_message(const char* text);
// The message cells blank again, in the data colour, once an operation went
// well.
void clear_message();

}  // namespace config
