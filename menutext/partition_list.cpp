// The listing of an image's disks and partitions.
#include "menutext/partition_list.h"

#include <cstdio>

#include "menutext/text_values.h"

namespace menutext {

namespace {

namespace img = platform::image;

// What a disk is: its table and sector size; a floppy's name, media and write protection.
std::string disk_facts(const img::DiskInfo& d) {
  std::string facts;
  if (d.floppy) {
    facts += d.name.empty() ? "a floppy" : "the floppy \"" + printable(d.name) + "\"";
    if (!d.media.empty()) facts += " (" + d.media + ")";
    if (d.write_protected) facts += ", write-protected";
  } else {
    facts += d.table.empty() ? "no partition table" : d.table + " partition table";
  }
  if (d.sector_bytes) facts += ", sectors of " + std::to_string(d.sector_bytes) + " bytes";
  return facts;
}

// One line a partition, under the columns' heading. A floppy's sectors lie
// where its container keeps them: it has no offset to give.
std::string partition_lines(const img::DiskInfo& d, bool* default_taken) {
  char line[200];
  std::snprintf(line, sizeof line, "%3s  %-16s  %-13s %12s %12s  %s\n", "no", "name", "type", "bytes", "offset",
                "volume");
  std::string out = line;
  for (const img::Partition& p : d.partitions) {
    const char* volume = !p.fat ? "none" : *default_taken ? "FAT" : "FAT, default";
    *default_taken = *default_taken || p.fat;
    std::string offset = d.floppy ? "-" : std::to_string(p.offset);
    std::snprintf(line, sizeof line, "%3d  %-16s  %-13s %12llu %12s  %s\n", p.number, printable(p.name).c_str(),
                  p.type.c_str(), static_cast<unsigned long long>(p.size), offset.c_str(), volume);
    out += line;
  }
  if (d.partitions.empty()) out += d.floppy ? "     (no FAT volume)\n" : "     (no partitions)\n";
  return out;
}

}  // namespace

std::string partition_list(const char* image, const img::ImageInfo& info) {
  std::string out = std::string(image) + ": " + info.container;
  bool default_taken = false;
  if (info.disks.size() == 1) {
    out += ", " + disk_facts(info.disks[0]) + "\n";
    return out + partition_lines(info.disks[0], &default_taken);
  }
  out += ", " + std::to_string(info.disks.size()) + " disks\n";
  for (const img::DiskInfo& d : info.disks) {
    default_taken = default_taken || d.number > 1;  // a mapping without "@N" takes disk 1
    out += "disk " + std::to_string(d.number) + " (" + image + "@" + std::to_string(d.number) + "): " + disk_facts(d) + "\n";
    out += partition_lines(d, &default_taken);
  }
  return out;
}

}  // namespace menutext
