// The listing of an image's partitions.
#include "menutext/partition_list.h"

#include <cstdio>

namespace menutext {

namespace {

std::string heading(const char* image, const platform::image::ImageInfo& info) {
  std::string h = std::string(image) + ": " + info.container;
  h += info.table.empty() ? ", no partition table" : ", " + info.table + " partition table";
  // A sector size of 0 is left out of the heading.
  if (info.sector_bytes) h += ", sectors of " + std::to_string(info.sector_bytes) + " bytes";
  return h + "\n";
}

}  // namespace

std::string partition_list(const char* image, const platform::image::ImageInfo& info) {
  std::string out = heading(image, info);
  char line[160];
  std::snprintf(line, sizeof line, "%3s  %-16s  %-13s %12s %12s  %s\n", "no", "name", "type", "bytes", "offset",
                "volume");
  out += line;
  bool default_taken = false;
  for (const platform::image::Partition& p : info.partitions) {
    // Only the first FAT partition is the default, wherever it stands in the list: partitions
    // without FAT, with FAT and with FAT again show as "none", "FAT, default" and "FAT". The flag
    // is updated after the choice, or the first one would miss its mark.
    const char* volume = !p.fat ? "none" : default_taken ? "FAT" : "FAT, default";
    default_taken = default_taken || p.fat;
    // The casts make the arguments match %llu whatever integer type the sizes have.
    std::snprintf(line, sizeof line, "%3d  %-16s  %-13s %12llu %12llu  %s\n", p.number, p.name.c_str(),
                  p.type.c_str(), static_cast<unsigned long long>(p.size), static_cast<unsigned long long>(p.offset),
                  volume);
    out += line;
  }
  if (info.partitions.empty()) out += "     (no partitions)\n";
  return out;
}

}  // namespace menutext
