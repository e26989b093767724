// The one menu in memory: the file image (always version 9) and the item
// texts composed from it, which the editors change. Also the colour that a
// new menu gets and the reversed attribute of the current menu's colour.
#pragma once

#include <cstdint>

#include "menufile/menu_layout.h"
#include "menufile/menu_texts.h"

namespace menufile {

struct MenuModel {
  MenuFile file;
  char item_dir_text[kItemCount][kDirTextSize];
  char item_command_text[kItemCount][kCommandTextSize];

  ItemTexts texts() { return {item_dir_text, item_command_text}; }
};

extern MenuModel menu;
// The colour code of a menu made new; each load sets it to the loaded
// menu's colour.
extern int default_colour;
// The attribute of the current menu's colour with the reverse bit.
extern uint8_t menu_highlight;

inline constexpr int kDefaultColour = 5;  // cyan
inline constexpr int kAttrReverse = 0x04;

// The colour code that a file's colour word stands for: with the high byte
// 0xFF the low byte is the code, else the low byte is an old attribute
// (0x21, 0x41, ... 0xE1 for codes 1-7; no match: 5). A code above 7 is
// reduced by 8; one still above 7 (a code above 15) has no colour and gives 5.
int colour_from_file(uint8_t low, uint8_t high);

// The attribute of a colour code, reversed.
constexpr uint8_t highlight_of(int code) { return static_cast<uint8_t>(((code << 5) | 1) | kAttrReverse); }

// Sets the image's colour code (high byte 0) and menu_highlight from it.
void set_menu_colour(int code);

// The empty menu: version 9, every text, slot, flag and piece empty, the
// colour default_colour.
void set_up_empty_menu();

}  // namespace menufile
