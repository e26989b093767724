// Facts about the running system: date and time, the memory chain, the
// environment block, and the title of the program's window.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// The date-time record, 8 bytes.
struct DateTime {
  uint8_t weekday;  // 0 = Sunday
  uint8_t year;     // year - 1980
  uint8_t month;    // 1-12
  uint8_t day;      // 1-31
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t zero;
};
static_assert(sizeof(DateTime) == 8, "date-time record");

void get_date_time(DateTime* record);

// Copies n bytes from segment:offset of the DOS memory.
void far_copy(uint16_t segment, uint16_t offset, void* destination, size_t n);

// The size in paragraphs of the last block of the DOS memory chain (the free
// memory above the program).
unsigned last_memory_block_size();

// Bytes of the program's environment block up to and including its closing
// double NUL, rounded up to whole paragraphs.
unsigned environment_size();

// The title of the program's window (the terminal's title here).
void set_window_title(const char* title);

}  // namespace dos
