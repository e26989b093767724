// The menu model's state and the colour rule.
#include "menufile/menu_model.h"

#include <cstring>

namespace menufile {

// The lambda gives the menu a usable version and colour before anything has been loaded. Colour
// byte 1 stays 0, its value in memory.
MenuModel menu = [] {
  MenuModel m{};
  m.file.header.version = kVersion;
  m.file.body.colour[0] = kDefaultColour;
  return m;
}();
int default_colour = kDefaultColour;
uint8_t menu_highlight = highlight_of(kDefaultColour);

int colour_from_file(uint8_t low, uint8_t high) {
  static constexpr uint8_t kOldAttributes[] = {0x21, 0x41, 0x61, 0x81, 0xA1, 0xC1, 0xE1};
  int code = kDefaultColour;
  if (high == 0xFF) {
    code = low;
  } else {
    for (int c = 1; c <= 7; ++c) {
      if (low == kOldAttributes[c - 1]) code = c;
    }
  }
  // One subtraction brings 8-15 down to 0-7: 13 becomes 5. Code 16 becomes 8 and falls to the
  // default below.
  if (code > 7) code -= 8;
  return code > 7 ? kDefaultColour : code;
}

void set_menu_colour(int code) {
  menu.file.body.colour[0] = static_cast<uint8_t>(code);
  menu.file.body.colour[1] = 0;
  menu_highlight = highlight_of(code);
}

void set_up_empty_menu() {
  // This clears the composed item texts along with the image, so the two agree.
  std::memset(&menu, 0, sizeof menu);
  menu.file.header.version = kVersion;
  set_menu_colour(default_colour);
}

}  // namespace menufile
