// The disks and partitions of a disk image as `zorvt partitions` lists
// them, for the user who must choose one for ZORVA_DRIVES
// ("A=/srv/pc98/main.hdi#2", "A=/srv/pc98/games.d88@3").
#pragma once

#include <string>

#include "diskimage/image_volume.h"

namespace menutext {

// A heading (the file, its kind, its partition table and sector size; a
// floppy's name, media and write protection), then one line a partition:
// number, name, type, size and byte offset in the file (none for a floppy
// container, whose sectors lie where its map says), and whether a FAT
// volume lies there ("FAT"; "FAT, default" for the one that a mapping
// without a number takes). A file of several disks (D88) lists each under a
// line of its own, with the mapping that chooses it. Names read from the
// image show control bytes as text. CP932, each line ending in '\n'.
std::string partition_list(const char* image, const platform::image::ImageInfo& info);

}  // namespace menutext
