// The skeleton main menu: an empty menu whose directory is that of the main
// menu file, written unless the file exists already.
#pragma once

#include <cstddef>

namespace installer {

// The drive and directory of a path; a final "\" is removed unless the
// result is a root ("A:\" or "\"). Returns the length of the result.
int path_directory(char* destination, size_t size, const char* path);

// The main menu file's name: ".MNU" added when it has no extension ("MNU"
// alone when it ends in a dot).
void menu_file_name(char* destination, size_t size, const char* main_menu_file);

// Writes the skeleton menu; a file that cannot be created or written ends
// the installer with status 1.
void create_main_menu();

}  // namespace installer
