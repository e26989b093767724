// Date and time, the memory-chain and environment figures read through the
// DOS memory, and the window title.
#include "dos/system_info.h"

#include "int21/clock.h"
#include "int21/dos.h"
#include "terminal/session.h"

namespace dos {

namespace {

constexpr uint16_t kEnvironmentPointer = 0x2C;
constexpr unsigned kMaxEnvironment = 32768;
constexpr unsigned kMaxBlocks = 4096;  // a chain longer than this is broken

// Joins the two bytes low byte first, so 34 12 in memory reads as 0x1234.
uint16_t far_word(uint16_t segment, uint16_t offset) {
  uint8_t b[2];
  far_copy(segment, offset, b, 2);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

void get_date_time(DateTime* record) {
  platform::DosDateTime now = platform::dos_now();
  record->weekday = static_cast<uint8_t>(now.weekday);
  // The record's byte counts from 1980: 2024 is stored as 44.
  record->year = static_cast<uint8_t>(now.year - 1980);
  record->month = static_cast<uint8_t>(now.month);
  record->day = static_cast<uint8_t>(now.day);
  record->hour = static_cast<uint8_t>(now.hour);
  record->minute = static_cast<uint8_t>(now.minute);
  record->second = static_cast<uint8_t>(now.second);
  record->zero = 0;
}

void far_copy(uint16_t segment, uint16_t offset, void* destination, size_t n) {
  platform::dos::far_copy(segment, offset, destination, n);
}

unsigned last_memory_block_size() {
  uint16_t es;
  uint16_t bx;
  platform::dos::list_of_lists(&es, &bx);
  // DOS keeps the segment of the first memory block in the word just before the list of lists.
  uint16_t segment = far_word(es, static_cast<uint16_t>(bx - 2));
  for (unsigned i = 0; i < kMaxBlocks; ++i) {
    uint8_t header[5];
    far_copy(segment, 0, header, sizeof header);
    uint16_t size = static_cast<uint16_t>(header[3] | header[4] << 8);
    // 'M' marks a block with another after it; any other mark ends the walk.
    if (header[0] != 'M') return size;
    // The size leaves out the one-paragraph header, hence the extra 1: a block at 0x1000 of 0x20
    // paragraphs is followed by one at 0x1021.
    segment = static_cast<uint16_t>(segment + size + 1);
  }
  return 0;
}

unsigned environment_size() {
  uint16_t env = far_word(platform::dos::psp_segment(), kEnvironmentPointer);
  // Starts nonzero so that a NUL in the very first byte is not taken for a double one.
  uint8_t previous = 1;
  for (unsigned e = 0; e < kMaxEnvironment; ++e) {
    uint8_t b;
    far_copy(static_cast<uint16_t>(env + e / 16), static_cast<uint16_t>(e % 16), &b, 1);
    // e is the index of the second NUL: 15 gives 16 bytes, 16 gives 32.
    if (b == 0 && previous == 0) return (e / 16 + 1) * 16;
    previous = b;
  }
  return kMaxEnvironment;
}

void set_window_title(const char* title) { platform::set_window_title(title); }

}  // namespace dos
