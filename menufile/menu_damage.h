// What makes a menu file damaged: it holds less than its own layout and
// slots say it holds, so that loading it gives only part of a menu (a file
// cut short by a crash, a full disk or a bad copy).
//
// A file is damaged when
// - it is empty (0 bytes);
// - it is shorter than the header of its layout and the fixed part of the
//   body (everything before the first piece): 1241 bytes for version 9,
//   1238 for version 8, 1223 for the unnumbered layout;
// - an item's directory or command in pieces names a piece whose text the
//   file does not hold to its end: the piece's text and the NUL after it
//   (or all 31 text bytes of a piece without a NUL) must lie within the file.
// A file may end anywhere after that: files are written only up to the
// pieces they use, and the unused pieces and bytes beyond are no part of
// the menu. So every file that the saver, ZORVK and ZORVX write, of any
// length, is whole.
#pragma once

#include "menufile/menu_layout.h"

namespace menufile {

// The file offset of the body in the layout that a file's first byte names.
int body_offset_of(uint8_t first_byte);

// Whether a file of `length` bytes is damaged; `body` is its body as read
// from body_offset (with zeros where the file ended).
bool is_damaged(const MenuBody& body, int body_offset, long length);

}  // namespace menufile

namespace menufile {

// A save has written the file at `path` whole: if it is the damaged file
// last loaded, it is damaged no more.
void forget_damage(const char* path);

}  // namespace menufile
