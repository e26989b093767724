// The bytes of a menu file that no field of the text form shows but that a
// save writes back as the image holds them: what follows the NUL of a text
// in its field, byte 31 of a piece in use, and pieces that no slot names.
// Files written by other programs often hold such bytes; the text form
// keeps them, by their offset in the file that a build writes, so that a
// file comes back byte for byte.
//
// They are found by saving the loaded model and its fields alone (on an
// image of zeros) and taking the bytes where the two differ; a byte is free
// for them where the fields decide nothing, which shows by saving the fields
// on an image of zeros and on one of 0xFF bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "menufile/menu_layout.h"
#include "menufile/menu_model.h"
#include "menutext/menu_fields.h"

namespace menutext {

struct KeptRun {
  int offset;
  std::vector<uint8_t> bytes;
  int line = 0;  // of the text form it came from (0: none)
};

// The kept bytes of a loaded model, whose fields are `fields`.
std::vector<KeptRun> kept_bytes(menufile::MenuModel& loaded, const MenuFields& fields);

// The model that a text form stands for: an image of zeros, the kept bytes
// at their offsets, then the fields.
void model_of(const MenuFields& fields, const std::vector<KeptRun>& kept, menufile::MenuModel& out);

// The first kept byte that lies where a field decides the byte, or beyond
// the length of the file that the fields make: its run (null when every
// byte is free; also null when the texts need more pieces than a file
// holds, which the caller reports first).
const KeptRun* misplaced_kept_byte(const MenuFields& fields, const std::vector<KeptRun>& kept, int* offset);

}  // namespace menutext
