// The steps of loading a file that do not touch the file or the screen, and
// the image that a save writes.
#include "menufile/menu_image.h"

#include <algorithm>
#include <cstring>

#include "menufile/menu_texts.h"
#include "sjis/text.h"

namespace menufile {

// Converts between the bytes of a menu file and the model. The first byte selects the layout, any
// value but 9 and 8 counting as 0, and that decides whether the header is moved and where the body
// starts. Saving works on a copy of the image.
int layout_of(uint8_t first_byte) {
  return first_byte == kVersion || first_byte == 8 ? first_byte : kUnnumberedLayout;
}

const OldLayout* old_layout(int layout) {
  if (layout == kVersion) return nullptr;
  return layout == 8 ? &kVersion8 : &kUnnumbered;
}

// Both texts go through local buffers because old and new places overlap: in the unnumbered layout
// the title moves from 0 to 1, and its last byte lands on 31, where the old directory starts.
void move_old_header(MenuFile& m, const OldLayout& old) {
  MenuHeader& h = m.header;
  const char* bytes = reinterpret_cast<const char*>(image_bytes(m));
  char title[kTitleSize] = {};
  char dir[kMenuDirSize] = {};
  sjis::copy_text(title, kTitleSize, bytes + old.title_offset, kTitleSize - 1);
  sjis::copy_text(dir, kMenuDirSize, bytes + old.menu_dir_offset, old.menu_dir_size);
  std::memcpy(h.title, title, sizeof title);
  std::memcpy(h.menu_dir, dir, sizeof dir);
  h.version = kVersion;
}

// Run this once per load: the high byte is now 0, so a second pass would take code 3 for an old
// attribute and give 5.
int finish_loaded_image(MenuModel& m) {
  MenuFile& f = m.file;
  f.header.title[kTitleSize - 1] = 0;
  f.header.menu_dir[kMenuDirSize - 1] = 0;
  f.body.next_menu[kNameSize - 1] = 0;
  for (auto& header : f.body.item_header) header[kItemHeaderSize - 1] = 0;
  int code = colour_from_file(f.body.colour[0], f.body.colour[1]);
  f.body.colour[0] = static_cast<uint8_t>(code);
  f.body.colour[1] = 0;
  compose_item_texts(f, m.texts());
  return code;
}

// A version 8 file of 1000 bytes gives 890 body bytes from offset 110; the rest stays 0.
int menu_from_bytes(const uint8_t* bytes, int n, MenuModel& m) {
  std::memset(&m, 0, sizeof m);
  uint8_t* image = image_bytes(m.file);
  std::memcpy(image, bytes, static_cast<size_t>(std::min(n, kHeaderSize)));
  int layout = layout_of(n > 0 ? bytes[0] : 0);
  const OldLayout* old = old_layout(layout);
  if (old) move_old_header(m.file, *old);
  int body_offset = old ? old->body_offset : kHeaderSize;
  int body_size = old ? old->body_read : kBodySize;
  if (n > body_offset) std::memcpy(&m.file.body, bytes + body_offset, static_cast<size_t>(std::min(n - body_offset, body_size)));
  finish_loaded_image(m);
  return layout;
}

// The count comes first, so a refusal leaves out untouched. Three pieces make the counter 6 and
// the length 1434.
int saved_image(MenuModel& m, MenuFile& out) {
  if (count_pieces(m.texts(), nullptr) > kMaxPieces) return -1;
  out = m.file;
  int counter = store_item_texts(out, m.texts(), nullptr);
  out.body.colour[1] = 0xFF;
  return written_length(counter);
}

}  // namespace menufile
