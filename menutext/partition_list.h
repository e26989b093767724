// The partitions of a disk image as `zorvt partitions` lists them, for the
// user who must choose one for ZORVA_DRIVES ("A=/srv/pc98/main.hdi#2").
#pragma once

#include <string>

#include "diskimage/image_volume.h"

namespace menutext {

// A heading (the file, its kind, its partition table and sector size),
// then one line a partition: number, name, type, size and byte offset, and
// whether a FAT volume lies there ("FAT"; "FAT, default" for the one that
// a mapping without a number takes). CP932, each line ending in '\n'.
std::string partition_list(const char* image, const platform::image::ImageInfo& info);

}  // namespace menutext
