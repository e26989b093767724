// The DOS clock: date (INT 21h AH=2Ah) and time (AH=2Ch) in local time.
// Tests may fix it.
#pragma once

namespace platform {

struct DosDateTime {
  int year;       // 1980-2107
  int month;      // 1-12
  int day;        // 1-31
  int weekday;    // 0 = Sunday
  int hour;
  int minute;
  int second;
  int hundredths;
};

DosDateTime dos_now();

// Fixes the clock at t (tests); a null pointer lets it run again.
void fix_clock(const DosDateTime* t);

}  // namespace platform
