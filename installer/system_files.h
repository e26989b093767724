// The sixteen files of the system, copied from the current directory into
// the installation directory with their names scrolling through the message
// area, and the report of those that failed; the five that the batch file
// copies to the RAM disk at each start.
#pragma once

#include "installer/messages.h"

namespace installer {

inline constexpr int kSystemFileCount = 16;
extern const char* const system_file_list[kSystemFileCount];

inline constexpr int kRamDiskFileCount = 5;
extern const char* const ram_disk_file_list[kRamDiskFileCount];

// Copies the files and reports failures (the installation then goes on).
void copy_system_files();

// Moves rows top+1..bottom of the rectangle up one row (codes and
// attributes) and blanks the code cells of the bottom row.
void scroll_region_up(int left, int top, int right, int bottom);

// The failed names (results[i] != 0) on the report's three lines: those of
// files 1-8 on the first, 9-16 on the second; when a list is wider than
// the message area, all of them wrapped after commas over the three lines.
void failure_lines(const int results[kSystemFileCount], char lines[3][kLineBuffer]);

}  // namespace installer
