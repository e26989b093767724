// Row 0 of the window layout: the program's name and version, a notice,
// the free memory and disk space, and the clock.
#pragma once

#include <cstddef>

namespace tool {

// Draws the whole row, figures and clock included.
void show_title_line();

// The free memory shown: the last memory block and the environment, plus
// the program's own size.
long memory_figure();

// Free disk space as seven cells: up to 9999 KB in KB (" 9999KB"), then in
// MB ("   10MB"), and in GB or TB where the MB figure would need more than
// five digits.
void format_disk_figure(double bytes, char* out, size_t size);

}  // namespace tool
