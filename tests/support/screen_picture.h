// Pictures of parts of the headless screen, for tests that compare what was
// drawn with a literal that looks like the screen.
#pragma once

#include <string>

namespace test {

// Columns left..right of rows top..bottom of page 0, one line per row
// ending in '\n'. A double-width character counts as two columns; one that
// starts at `right` is shown whole.
std::string picture(int left, int top, int right, int bottom);

// Fills the screen with a background that shows what a window covers: each
// row is its row letter (a-y) repeated.
void fill_background();

}  // namespace test
