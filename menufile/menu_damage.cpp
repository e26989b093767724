// The damaged-file rule: the file's length against its layout and its slots.
#include "menufile/menu_damage.h"

#include <cstddef>
#include <cstring>

namespace menufile {

namespace {

constexpr long kPiecesInBody = static_cast<long>(offsetof(MenuBody, pieces));

// Whether every piece that one slot names lies within the file up to the
// end of its text.
bool slot_whole(const MenuBody& body, const uint8_t* slot, int body_offset, long length) {
  for (int k = 0; k < kSlotSize && slot[k] != 0; ++k) {
    int n = slot[k];
    const char* text = body.pieces[n - 1];
    long needed = static_cast<long>(strnlen(text, kPieceText));
    if (needed < kPieceText) ++needed;  // its NUL
    long start = body_offset + kPiecesInBody + static_cast<long>(kPieceSize) * (n - 1);
    if (start + needed > length) return false;
  }
  return true;
}

}  // namespace

int body_offset_of(uint8_t first_byte) {
  if (first_byte == kVersion) return kHeaderSize;
  return first_byte == 8 ? kVersion8.body_offset : kUnnumbered.body_offset;
}

bool is_damaged(const MenuBody& body, int body_offset, long length) {
  if (length <= 0 || length < body_offset + kPiecesInBody) return true;
  for (int i = 0; i < kItemCount; ++i) {
    if (body.command_in_pieces[i] && !slot_whole(body, body.command_slot[i], body_offset, length)) return true;
    if (body.dir_in_pieces[i] && !slot_whole(body, body.dir_slot[i], body_offset, length)) return true;
  }
  return false;
}

}  // namespace menufile
