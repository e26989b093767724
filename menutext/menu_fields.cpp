// Fields out of a model and into it.
#include "menutext/menu_fields.h"

#include <cstring>

namespace menutext {

namespace {

using namespace menufile;

// Copies a NUL-ended text of at most size - 1 bytes, or all size bytes.
template <size_t N, size_t M>
void copy_field(char (&to)[N], const char (&from)[M]) {
  constexpr size_t n = N < M ? N : M;
  size_t len = strnlen(from, n);
  std::memset(to, 0, N);
  std::memcpy(to, from, len);
}

// A text into its field: its bytes and the NUL after them; the last byte of
// the field is 0 in any case.
template <size_t N, size_t M>
void put_text(char (&field)[N], const char (&text)[M]) {
  size_t len = strnlen(text, N - 1);
  std::memcpy(field, text, len);
  field[len] = 0;
  field[N - 1] = 0;
}

}  // namespace

bool MenuFields::item_is_empty(int i) const {
  const MenuItemFields& it = items[i];
  return !it.header[0] && !it.dir[0] && !it.command[0];
}

void fields_of(const MenuModel& m, int layout, MenuFields& out) {
  const MenuFile& f = m.file;
  out.layout = layout;
  copy_field(out.title, f.header.title);
  copy_field(out.menu_dir, f.header.menu_dir);
  copy_field(out.next_menu, f.body.next_menu);
  copy_field(out.spare_name, f.body.spare_name);
  out.colour = f.body.colour[0];
  for (int i = 0; i < kItemCount; ++i) {
    copy_field(out.items[i].header, f.body.item_header[i]);
    copy_field(out.items[i].dir, m.item_dir_text[i]);
    copy_field(out.items[i].command, m.item_command_text[i]);
  }
}

void put_fields(const MenuFields& fields, MenuModel& m) {
  MenuFile& f = m.file;
  f.header.version = kVersion;
  put_text(f.header.title, fields.title);
  put_text(f.header.menu_dir, fields.menu_dir);
  put_text(f.body.next_menu, fields.next_menu);
  size_t spare = strnlen(fields.spare_name, kNameSize);
  std::memcpy(f.body.spare_name, fields.spare_name, spare);
  if (spare < kNameSize) f.body.spare_name[spare] = 0;
  f.body.colour[0] = static_cast<uint8_t>(fields.colour);
  f.body.colour[1] = 0;
  for (int i = 0; i < kItemCount; ++i) {
    put_text(f.body.item_header[i], fields.items[i].header);
    copy_field(m.item_dir_text[i], fields.items[i].dir);
    copy_field(m.item_command_text[i], fields.items[i].command);
  }
}

const char* colour_name(int code) {
  static constexpr const char* kNames[] = {"black", "blue", "red", "magenta", "green", "cyan", "yellow", "white"};
  return code >= 0 && code < 8 ? kNames[code] : "?";
}

}  // namespace menutext
