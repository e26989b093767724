// The skeleton main menu that the installer writes.
#pragma once

#include <cstdint>

#include "menufile/menu_layout.h"

namespace menufile {

// The installer's skeleton main menu: 1242 bytes, all 0 but the version 9,
// menu_dir (up to 80 bytes) and the colour word 0x0005. Returns the length,
// or -1 when size is below it.
inline constexpr int kSkeletonLength = kBaseLength;
int build_skeleton_menu(uint8_t* out, int size, const char* menu_dir);

}  // namespace menufile
