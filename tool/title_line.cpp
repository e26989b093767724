// The title and status line of the window layout and its clock. The clock
// runs as the idle routine of the line inputs, so it is drawn on every poll
// without a key; the presenter sends only the cells that changed.
#include "tool/title_line.h"

#include <cstdio>

#include "config/settings.h"
#include "dos/file_services.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/display_parts.h"
#include "tool/menu_display.h"
#include "zorva/version.h"

namespace tool {

namespace {

// 28 cells between the version (columns 0-10) and the memory template.
constexpr const char* kNotice = "  ZORVA メニュー編集ツール  "_sj;
// Columns 39-55: the memory figure ends before the "B", the disk figure
// and its unit fill the parentheses.
constexpr const char* kTemplate = "       B(     MB)";
constexpr long kProgramBytes = 167824;

constexpr int kMemoryCol = 40;
constexpr int kDiskCol = 48;
constexpr int kUnitCol = 53;
constexpr int kClockCol = 56;

constexpr double kKilobyteLimit = 9999.0 * 1024.0;  // above it the figure is in MB
constexpr double kMostShown = 99999.0;

struct Unit {
  double bytes;
  const char* name;
};
constexpr Unit kUnits[] = {
    {1024.0, "KB"},
    {1048576.0, "MB"},
    {1073741824.0, "GB"},
    {1099511627776.0, "TB"},
};
constexpr int kUnitCount = sizeof kUnits / sizeof kUnits[0];

constexpr const char* kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

uint8_t title_colour() { return static_cast<uint8_t>(config::settings.title); }
uint8_t data_colour() { return static_cast<uint8_t>(config::settings.data); }

double free_disk_bytes() {
  dos::DiskSpace space{};
  dos::get_disk_space(0, &space);
  return static_cast<double>(space.available_clusters) * space.sectors_per_cluster * space.bytes_per_sector;
}

}  // namespace

long memory_figure() {
  return 16L * dos::last_memory_block_size() + static_cast<long>(dos::environment_size()) + kProgramBytes;
}

void format_disk_figure(double bytes, char* out, size_t size) {
  int u = bytes > kKilobyteLimit ? 1 : 0;
  // "%5.0f" rounds: a figure that would round up to six digits takes the next unit.
  while (u + 1 < kUnitCount && bytes / kUnits[u].bytes >= kMostShown + 0.5) ++u;
  double figure = bytes / kUnits[u].bytes;
  if (figure > kMostShown) figure = kMostShown;
  std::snprintf(out, size, "%5.0f%s", figure, kUnits[u].name);
}

void show_title_line() {
  char text[96];
  std::snprintf(text, sizeof text, "%s V%4s%s%s", kProgramName, zorva::kVersion, kNotice, kTemplate);
  screen::put_text(0, 0, title_colour(), text);
  std::snprintf(text, sizeof text, "%6ld", memory_figure());
  screen::put_text(kMemoryCol, 0, data_colour(), text);
  format_disk_figure(free_disk_bytes(), text, sizeof text);
  screen::put_text(kDiskCol, 0, data_colour(), text);
  screen::set_attr_run(kUnitCol, 0, title_colour(), 2);
  show_clock();
}

int show_clock() {
  dos::DateTime t;
  dos::get_date_time(&t);
  char text[48];
  std::snprintf(text, sizeof text, " %04d-%02d-%02d(%s) %02d:%02d:%02d", t.year + 1980, t.month, t.day,
                kWeekdays[t.weekday % 7], t.hour, t.minute, t.second);
  screen::put_text(kClockCol, 0, title_colour(), text);
  return 0;
}

}  // namespace tool
