// Comparing a file with the image its model saves as, by the regions of the
// current layout.
#include "menutext/file_notes.h"

#include <cstddef>
#include <cstdio>
#include <memory>

#include "menufile/menu_image.h"

namespace menutext {

namespace {

using namespace menufile;

struct Region {
  size_t from, to;  // file offsets, to excluded
  const char* note;
};

// The two colour bytes lie between the second and third regions and are left out on purpose: they
// get a note of their own that shows both values.
constexpr Region kRegions[] = {
    {0, offsetof(MenuFile, body.dir_slot), "texts are ended within their fields"},
    {offsetof(MenuFile, body.dir_slot), offsetof(MenuFile, body.colour),
     "the texts are stored in pieces numbered as the menu editor numbers them"},
    {offsetof(MenuFile, body.pieces), sizeof(MenuFile), "pieces are rewritten as the menu editor writes them"},
};

std::string format(const char* f, long a, long b = 0) {
  char line[160];
  std::snprintf(line, sizeof line, f, a, b);
  return line;
}

// Both buffers must hold at least "to" bytes; an empty range counts as equal.
bool differs(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (a[i] != b[i]) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> file_notes(const MenuRead& r, MenuModel& m) {
  std::vector<std::string> notes;
  auto saved = std::make_unique<MenuFile>();
  // The model is rendered into a separate image, which is what the file's bytes are compared with.
  // A negative length means there is no image to compare, so the refusal is then the only note.
  long length = saved_image(m, *saved);
  if (length < 0) {
    notes.push_back("its texts need more pieces than a menu file holds: build refuses them");
    return notes;
  }
  if (r.damaged) {
    notes.push_back("the file is damaged (shorter than its texts need): build writes what the menu editor loads of it");
  }
  // The older layouts place their fields at other offsets (the body of version 8 starts at 110,
  // not 113), so a comparison byte by byte would report differences that mean nothing. A damage
  // note added above is still returned.
  if (r.layout != kVersion) {
    notes.push_back(r.layout == 8 ? "the file is of the old layout 8: build writes the current layout (9)"
                                  : "the file is of the old layout without a version byte: build writes the "
                                    "current layout (9)");
    return notes;
  }
  const uint8_t* file = r.bytes;
  const uint8_t* image = image_bytes(*saved);
  // Only bytes present on both sides are compared. A region that crosses this end is cut to it,
  // and one that starts beyond it is skipped; the difference in length is reported separately
  // below.
  size_t common = static_cast<size_t>(r.kept < length ? r.kept : length);
  for (const Region& region : kRegions) {
    if (region.from < common && differs(file, image, region.from, region.to < common ? region.to : common)) {
      notes.push_back(region.note);
    }
  }
  size_t colour = offsetof(MenuFile, body.colour);
  if (colour + 1 < common && differs(file, image, colour, colour + 2)) {
    // The low byte comes first in the file, so the bytes 05 FF are shown as 0xFF05.
    notes.push_back(format("the colour word 0x%04lX is written as 0x%04lX", file[colour + 1] << 8 | file[colour],
                           image[colour + 1] << 8 | image[colour]));
  }
  // The file's full length counts here, not the part kept for comparing. A file of 1370 bytes
  // whose save takes 1306 (one piece in use) is reported with 64 bytes left out.
  if (r.length > length) {
    notes.push_back(format("the %ld bytes after the last piece in use (data that no text names) are left out",
                           r.length - length));
  } else if (r.length < length) {
    notes.push_back(format("the file is %ld bytes short of the %ld that a save writes", length - r.length, length));
  }
  return notes;
}

}  // namespace menutext
