// The 32-byte slots of FAT directories, field by field: a short entry (its
// 8.3 name, attributes, first cluster, time, date and size) or one piece of
// a long name. The one place that knows where each field lies; the slots
// are read and written through these, little-endian by hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "diskimage/image_bytes.h"

namespace platform::image {

using Slot = std::array<uint8_t, 32>;

// A short entry.
inline constexpr size_t kSlotName = 0;          // 11 bytes: base and extension, blank-padded
inline constexpr size_t kSlotAttributes = 11;
inline constexpr size_t kSlotClusterHigh = 20;  // uint16: the first cluster's high half (FAT32; 0 elsewhere)
inline constexpr size_t kSlotTime = 22;         // uint16: the DOS time of the last write
inline constexpr size_t kSlotDate = 24;         // uint16: the DOS date of the last write
inline constexpr size_t kSlotClusterLow = 26;   // uint16: the first cluster's low half
inline constexpr size_t kSlotSize = 28;         // uint32: bytes

// The first byte of the name: the end of the directory, or a deleted entry.
inline constexpr uint8_t kSlotEnd = 0x00;
inline constexpr uint8_t kSlotDeleted = 0xE5;
// A name (or label) whose first byte is 0xE5, a kanji lead byte, is stored
// beginning with this instead, so that it does not read as deleted.
inline constexpr uint8_t kSlotStoredE5 = 0x05;

// A piece of a long name: its number (0x40 set on the last piece, which
// comes first on the disk), the checksum of its short name, and its 13
// UTF-16 units at these offsets.
inline constexpr size_t kSlotOrder = 0;
inline constexpr size_t kSlotChecksum = 13;
inline constexpr size_t kSlotUnits[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

inline uint32_t slot_size(const Slot& s) { return get32(&s[kSlotSize]); }
inline uint16_t slot_time(const Slot& s) { return get16(&s[kSlotTime]); }
inline uint16_t slot_date(const Slot& s) { return get16(&s[kSlotDate]); }
// The first cluster, the high half too (it is 0 on FAT12/16).
inline uint32_t slot_cluster(const Slot& s) {
  return get16(&s[kSlotClusterLow]) | static_cast<uint32_t>(get16(&s[kSlotClusterHigh])) << 16;
}

inline void set_slot_size(Slot* s, uint32_t size) { put32(&(*s)[kSlotSize], size); }
inline void set_slot_stamp(Slot* s, uint16_t date, uint16_t time) {
  put16(&(*s)[kSlotTime], time);
  put16(&(*s)[kSlotDate], date);
}

}  // namespace platform::image
