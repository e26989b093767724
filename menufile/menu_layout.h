// The menu file's current layout (version 9), byte for byte: a 113-byte
// header, then a body with the next-page link, twenty items, their slots and
// flags, the colour word and 295 text pieces of 32 bytes. The structs below
// are the file image itself (every member is a byte array, so there is no
// padding); the offsets are checked at compile time. The colour word is kept
// as two bytes, low byte first, as the file holds it.
//
// Also here: the two older layouts that the loader accepts, the written
// length of a file and the piece numbers a byte can hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace menufile {

inline constexpr int kItemCount = 20;
inline constexpr int kTitleSize = 31;       // 30 bytes + NUL
inline constexpr int kMenuDirSize = 81;     // 80 bytes + NUL
inline constexpr int kNameSize = 13;        // 12 bytes + NUL
inline constexpr int kItemHeaderSize = 21;  // 20 bytes + NUL
inline constexpr int kSlotSize = 16;
inline constexpr int kPieceCount = 295;
inline constexpr int kPieceSize = 32;
inline constexpr int kPieceText = 31;      // bytes 0-30 hold text, byte 31 belongs to no text
inline constexpr int kDirTextSize = 81;      // composed directory: 80 bytes + NUL
inline constexpr int kCommandTextSize = 497;  // composed command: 496 bytes + NUL
inline constexpr uint8_t kVersion = 9;

struct MenuHeader {
  uint8_t version;
  char title[kTitleSize];
  char menu_dir[kMenuDirSize];
};

struct MenuBody {
  char next_menu[kNameSize];
  char spare_name[kNameSize];
  char item_header[kItemCount][kItemHeaderSize];
  uint8_t dir_slot[kItemCount][kSlotSize];      // text (flag 0) or piece numbers (flag 1)
  uint8_t command_slot[kItemCount][kSlotSize];
  uint8_t dir_in_pieces[kItemCount];
  uint8_t command_in_pieces[kItemCount];
  uint8_t colour[2];  // [0] colour code, [1] 0xFF in files this system writes
  char pieces[kPieceCount][kPieceSize];  // piece n (1-295) is pieces[n - 1]
  uint8_t last_byte;
};

struct MenuFile {
  MenuHeader header;
  MenuBody body;
};

inline constexpr int kHeaderSize = 113;
inline constexpr int kBodySize = 10569;
inline constexpr int kImageSize = 10682;

static_assert(sizeof(MenuHeader) == kHeaderSize);
static_assert(sizeof(MenuBody) == kBodySize);
static_assert(sizeof(MenuFile) == kImageSize);
static_assert(offsetof(MenuFile, header.version) == 0);
static_assert(offsetof(MenuFile, header.title) == 1);
static_assert(offsetof(MenuFile, header.menu_dir) == 32);
static_assert(offsetof(MenuFile, body.next_menu) == 113);
static_assert(offsetof(MenuFile, body.spare_name) == 126);
static_assert(offsetof(MenuFile, body.item_header) == 139);
static_assert(offsetof(MenuFile, body.dir_slot) == 559);
static_assert(offsetof(MenuFile, body.command_slot) == 879);
static_assert(offsetof(MenuFile, body.dir_in_pieces) == 1199);
static_assert(offsetof(MenuFile, body.command_in_pieces) == 1219);
static_assert(offsetof(MenuFile, body.colour) == 1239);
static_assert(offsetof(MenuFile, body.pieces) == 1241);
static_assert(offsetof(MenuFile, body.last_byte) == 10681);

// A file is written up to and including the unused piece after the last
// piece in use, and one byte more: 1242 bytes without pieces, 32 more for
// each step of the piece counter (two per piece).
inline constexpr int kBaseLength = static_cast<int>(offsetof(MenuFile, body.pieces)) + 1;
static_assert(kBaseLength == 1242);
constexpr int written_length(int counter) { return kBaseLength + kPieceSize * counter; }

// Piece numbers live in single bytes, and the saver uses odd numbers only:
// 1, 3, ..., 255, so 128 pieces at most; the counter then stands at 256.
inline constexpr int kHighestPieceNumber = 255;
inline constexpr int kMaxPieces = (kHighestPieceNumber + 1) / 2;
inline constexpr int kMaxCounter = 2 * kMaxPieces;
static_assert(written_length(kMaxCounter) <= kImageSize);

// The layouts the loader accepts, told apart by the first byte.
struct OldLayout {
  int body_offset;   // file offset of the body
  int body_read;     // bytes of body the file holds at most
  int title_offset;  // where the title and the directory lie in the old header
  int menu_dir_offset;
  int menu_dir_size;  // bytes of the old directory field
};
// Version 8: version byte, title 31 bytes, directory 78 bytes; the body
// lacks its last byte.
inline constexpr OldLayout kVersion8 = {110, kBodySize - 1, 1, 32, 78};
// Unnumbered: no version byte, title 31 bytes, directory 64 bytes.
inline constexpr OldLayout kUnnumbered = {95, kBodySize - 1, 0, 31, 64};

// The file image as bytes.
inline uint8_t* image_bytes(MenuFile& m) { return reinterpret_cast<uint8_t*>(&m); }
inline const uint8_t* image_bytes(const MenuFile& m) { return reinterpret_cast<const uint8_t*>(&m); }

}  // namespace menufile
