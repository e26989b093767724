// The DOS clock over the host's local time.
#include "int21/clock.h"

#include <sys/time.h>
#include <time.h>

namespace platform {

namespace {

bool g_fixed = false;
DosDateTime g_fixed_time;

}  // namespace

DosDateTime dos_now() {
  if (g_fixed) return g_fixed_time;
  timeval tv;
  gettimeofday(&tv, nullptr);
  time_t t = tv.tv_sec;
  tm local;
  localtime_r(&t, &local);
  DosDateTime d;
  // tm counts years from 1900 and months from 0: 95 and 11 become 1995 and 12.
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.weekday = local.tm_wday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  // Microseconds cut down, not rounded, to 0-99: 987654 gives 98.
  d.hundredths = static_cast<int>(tv.tv_usec / 10000);
  return d;
}

void fix_clock(const DosDateTime* t) {
  g_fixed = t != nullptr;
  // Copied, so the caller's object need not outlive the call.
  if (t) g_fixed_time = *t;
}

}  // namespace platform
