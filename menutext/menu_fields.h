// A menu as its text form shows it: the fields a person reads and edits
// (title, directory, next menu, colour, and each item's header, directory
// and command), apart from the bytes of the file image that hold them.
#pragma once

#include "menufile/menu_layout.h"
#include "menufile/menu_model.h"

namespace menutext {

using menufile::kItemCount;

struct MenuItemFields {
  char header[menufile::kItemHeaderSize];
  char dir[menufile::kDirTextSize];
  char command[menufile::kCommandTextSize];
};

struct MenuFields {
  int layout = menufile::kVersion;  // of the file read; a build always writes version 9
  char title[menufile::kTitleSize] = {};
  char menu_dir[menufile::kMenuDirSize] = {};
  char next_menu[menufile::kNameSize] = {};
  char spare_name[menufile::kNameSize + 1] = {};  // all 13 bytes of the field may be text
  int colour = menufile::kDefaultColour;
  MenuItemFields items[kItemCount] = {};

  bool item_is_empty(int i) const;
};

// The fields of a loaded model (a file of the given layout).
void fields_of(const menufile::MenuModel& m, int layout, MenuFields& out);

// Puts the fields into a model: each text with its NUL into its field (the
// rest of the field keeps what the image holds there, but for the last byte,
// which is always 0 as after a load), the colour code, and the item texts.
void put_fields(const MenuFields& f, menufile::MenuModel& m);

// The name of a colour code 0-7 ("cyan").
const char* colour_name(int code);

}  // namespace menutext
