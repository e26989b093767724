// Item texts and their slots: composing a directory or command from its
// 16-byte slot or from the 32-byte pieces the slot names, and cutting the
// texts into slots and pieces again for writing.
//
// Texts are stored item by item, the command first, then the directory. A
// text of up to 15 bytes sits in its slot; a longer one is cut into pieces of
// 31 bytes that get the odd numbers 1, 3, 5, ... in storing order, so that
// each used piece is followed by an unused one whose last byte is 0. Numbers
// above 255 cannot be held in a slot byte: at most 128 pieces fit.
#pragma once

#include <cstdint>

#include "menufile/menu_layout.h"

namespace menufile {

// The composed texts of the twenty items, as the editors change them.
struct ItemTexts {
  char (*dir)[kDirTextSize];          // item_dir_text
  char (*command)[kCommandTextSize];  // item_command_text
};

// Pieces that a text of this many bytes takes (0 when it fits its slot).
constexpr int pieces_for(int length) { return length < kSlotSize ? 0 : (length - 1) / kPieceText + 1; }

// One of the forty texts in storing order: index 2i is item i's command,
// 2i + 1 its directory.
inline constexpr int kTextCount = 2 * kItemCount;
struct TextSpot {
  int item;
  bool directory;
};
constexpr TextSpot text_spot(int index) { return {index / 2, index % 2 == 1}; }

// Composes one text from its slot (flag 0: the slot holds the text; else it
// holds piece numbers, 0 ending the list). Never writes more than capacity
// bytes with the NUL, and never ends on half a double-byte character.
void compose_text(const MenuFile& m, const uint8_t* slot, uint8_t in_pieces, char* out, int capacity);

// Composes every item's directory and command from the image.
void compose_item_texts(const MenuFile& m, ItemTexts texts);

// The pieces all forty texts need. When they are more than 128, *first_over
// (if given) is the index of the first text that no longer fits.
int count_pieces(ItemTexts texts, int* first_over);

// Stores the forty texts into slots, flags and pieces, in storing order, and
// returns the final piece counter (1242 + 32 x counter bytes are written). A
// text whose pieces no longer fit is stored empty, and refused[index] (if
// refused is given, kTextCount entries) is set for it. Pieces that no slot
// names and byte 31 of used pieces keep what the image held.
int store_item_texts(MenuFile& m, ItemTexts texts, bool* refused);

}  // namespace menufile
