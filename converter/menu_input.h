// Reading a menu.com menu file: the identification record, the comments,
// the title and the item lines, in Shift-JIS whether the file is Shift-JIS
// or UTF-8 (dos/text_reader.h).
#pragma once

#include "dos/text_reader.h"
#include "menufile/menu_layout.h"

namespace converter {

// Lines are read up to 254 bytes; the rest of a longer line is skipped.
inline constexpr int kLineSize = 255;

enum class InputError { None, NotFound, Empty, NoRecord, NoTitle };

struct MenuInput {
  dos::TextReader reader;
  const char* path = "";  // the input's name in the messages
  bool report = false;    // say which lines were cut or converted
  char title[menufile::kTitleSize] = {};  // fitted to 30 bytes
};

// Opens the file, checks "%%MENU%%", skips the comments and takes the title.
// With `report`, says on standard output that a UTF-8 file is converted,
// and for the title and every item line that was cut or had a character
// without a Shift-JIS code, its line number. On an error the file is closed
// again.
InputError open_menu_input(const char* path, bool report, MenuInput* in);
void close_menu_input(MenuInput* in);

// The next item that takes a place in a menu: its header fitted to 20 bytes
// and its command (without a final '!'). A line whose header ends in the
// byte 0x01 takes no place and is passed over. False at the end of the file.
bool next_item(MenuInput* in, char* header, char* command);

}  // namespace converter
