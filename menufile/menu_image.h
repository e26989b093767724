// A menu file's bytes as the menu model holds them, without the screen: the
// layout a file is in, an old header moved to its current places, the texts
// ended within their fields, the colour rule and the composed item texts;
// and the other way, the bytes that a save writes for a model.
#pragma once

#include <cstdint>

#include "menufile/menu_layout.h"
#include "menufile/menu_model.h"

namespace menufile {

// The layout of a file, told by its first byte: 9, 8, or 0 for the old
// layout without a version byte.
inline constexpr int kUnnumberedLayout = 0;
int layout_of(uint8_t first_byte);
// Where an older layout keeps its parts (null for the current layout).
const OldLayout* old_layout(int layout);

// Moves the title and directory of an old header to their current places
// and makes the header version 9.
void move_old_header(MenuFile& m, const OldLayout& old);

// Once a file's bytes are in the image: every text but spare_name ends
// within its field, the colour word holds the colour code (high byte 0)
// and the item texts are composed. Returns the colour code.
int finish_loaded_image(MenuModel& m);

// A whole file (n bytes) as the loader takes it into a model, whose image
// is cleared first. Returns the file's layout.
int menu_from_bytes(const uint8_t* bytes, int n, MenuModel& m);

// The image that saving the model writes (texts cut into slots and pieces,
// the colour word as files hold it) into out; returns the bytes written, or
// -1 when the texts need more pieces than a file can number.
int saved_image(MenuModel& m, MenuFile& out);

}  // namespace menufile
