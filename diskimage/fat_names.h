// Names in FAT directories: the 11-byte short names of the entries and the
// long names held in the long-name entries before them.
//
// A short name is stored upper-cased, its base and extension padded with
// blanks to 8 and 3 bytes; a first byte 0xE5 (a kanji lead byte in
// Shift-JIS) is stored as 0x05, because 0xE5 marks a deleted entry. Long
// names are UTF-16 on disk, 13 characters to an entry, the last piece first,
// each entry carrying the checksum of the short name it belongs to; here
// they are CP932, as every DOS name is. A long name with a character that
// CP932 lacks shows it as '_' and is "lossy": it is never matched by name,
// so that the file is reached by its short name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/fat_slot.h"

namespace platform::image {

using ShortName = std::array<uint8_t, 11>;

inline constexpr size_t kLongNameChars = 13;  // per long-name entry
inline constexpr size_t kMaxLongName = 255;   // UTF-16 units
inline constexpr uint8_t kLongNameAttributes = 0x0F;

// The 11-byte form of a valid 8.3 name (letters upper-cased; "." and ".."
// as they are); false when the name is not one.
bool short_name_of(std::string_view name, ShortName* out);
// "NAME.EXT" of an entry's short name, blanks of the padding dropped.
std::string text_of(const ShortName& name);
uint8_t long_name_checksum(const ShortName& name);

// The UTF-16 form of a CP932 long name; false when it has a character
// without one, one that long names may not hold (control characters and
// \ / : * ? " < > |), or is empty or longer than 255 characters.
bool utf16_of(std::string_view name, std::u16string* out);
// The CP932 form of a long name read from disk.
std::string cp932_of(const std::u16string& name, bool* lossy);

// The long-name entries of a name in disk order (the last piece first).
std::vector<Slot> long_name_slots(const std::u16string& name, const ShortName& short_name);
// The characters of one long-name entry up to its end mark, into `out`
// (room for 13); how many there are.
size_t read_long_name_piece(const uint8_t* slot, char16_t* out);

// Whether two CP932 names are the same, single-byte letters in either case.
bool same_name(std::string_view a, std::string_view b);

}  // namespace platform::image
