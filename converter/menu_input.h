// Reading a menu.com menu file: the identification record, the comments,
// the title and the item lines.
#pragma once

#include "menufile/menu_layout.h"
#include "platform/clib.h"

namespace converter {

// Lines are read up to 254 characters; the rest of a longer line is a line
// of its own.
inline constexpr int kLineSize = 255;

enum class InputError { None, NotFound, Empty, NoRecord, NoTitle };

struct MenuInput {
  platform::clib::Stream* file = nullptr;
  char title[menufile::kTitleSize] = {};  // fitted to 30 bytes
};

// Opens the file, checks "%%MENU%%", skips the comments and takes the title.
// On an error the file is closed again.
InputError open_menu_input(const char* path, MenuInput* in);
void close_menu_input(MenuInput* in);

// The next item that takes a place in a menu: its header fitted to 20 bytes
// and its command (without a final '!'). A line whose header ends in the
// byte 0x01 takes no place and is passed over. False at the end of the file.
bool next_item(MenuInput* in, char* header, char* command);

}  // namespace converter
