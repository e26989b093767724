// The skeleton main menu that the installer writes: an empty version 9 menu
// with its directory, built from the same layout as every other menu file.
#include "menufile/skeleton_menu.h"

#include <cstddef>
#include <cstring>

#include "menufile/menu_model.h"
#include "sjis/text.h"

namespace menufile {

int build_skeleton_menu(uint8_t* out, int size, const char* menu_dir) {
  if (size < kSkeletonLength) return -1;
  std::memset(out, 0, kSkeletonLength);
  out[offsetof(MenuFile, header.version)] = kVersion;
  sjis::copy_text(reinterpret_cast<char*>(out) + offsetof(MenuFile, header.menu_dir), kMenuDirSize, menu_dir);
  out[offsetof(MenuFile, body.colour)] = kDefaultColour;
  return kSkeletonLength;
}

}  // namespace menufile
