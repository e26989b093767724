// Writing the text form.
#include "menutext/text_form_writer.h"

#include <cstdio>

#include "menutext/file_notes.h"
#include "menutext/kept_bytes.h"
#include "menutext/menu_fields.h"
#include "menutext/path_texts.h"
#include "menutext/text_values.h"

namespace menutext {

namespace {

void field(std::string& out, const char* key, const char* text) {
  out += key;
  out += " = ";
  append_text(out, text);
  out += '\n';
}

void number(std::string& out, const char* key, int value, const char* comment = nullptr) {
  char line[80];
  // Without a comment the last argument has no conversion in the format, and printf functions
  // ignore such surplus arguments.
  std::snprintf(line, sizeof line, comment ? "%s = %d  # %s\n" : "%s = %d\n", key, value, comment);
  out += line;
}

void item(std::string& out, int i, const MenuItemFields& it) {
  // Items count from 0 in the fields and from 1 in the document, so i = 0 writes [item.1].
  char head[24];
  std::snprintf(head, sizeof head, "\n[item.%d]\n", i + 1);
  out += head;
  field(out, "header", it.header);
  field(out, "directory", it.dir);
  out += "command = ";
  append_command(out, it.command);
  out += '\n';
}

void kept(std::string& out, const std::vector<KeptRun>& runs) {
  // Without runs not even the heading is written.
  if (runs.empty()) return;
  out += "\n[kept]\n# Bytes that no field shows, by their offset in the file that build writes (hex).\n";
  for (const KeptRun& run : runs) {
    out += std::to_string(run.offset) + " = \"";
    for (size_t k = 0; k < run.bytes.size(); ++k) {
      char hex[4];
      // The blank goes before each byte but the first: 0x41 and 0x0A give "41 0A", which
      // hex_bytes() in the reader takes apart again.
      std::snprintf(hex, sizeof hex, k ? " %02X" : "%02X", run.bytes[k]);
      out += hex;
    }
    out += "\"\n";
  }
}

}  // namespace

std::string text_form(const MenuRead& r, menufile::MenuModel& m, const char* path, bool with_name) {
  MenuFields f;
  fields_of(m, r.layout, f);
  std::string out = "# ZORVA menu; zorvt build writes it back into a menu file.\n";
  // A note has to be a single line, since only its start gets the '#'.
  for (const std::string& note : file_notes(r, m)) out += "# build: " + note + "\n";
  if (with_name) field(out, "name", last_part(path));
  number(out, "layout", r.layout);
  field(out, "title", f.title);
  field(out, "directory", f.menu_dir);
  field(out, "next_menu", f.next_menu);
  number(out, "colour", f.colour, colour_name(f.colour));
  // This has to come before the items: in TOML a key after a table heading belongs to that table,
  // so below [item.N] the reader would refuse it as an unknown item field. The same holds for the
  // other fields of the menu above.
  if (f.spare_name[0]) field(out, "spare_name", f.spare_name);
  for (int i = 0; i < kItemCount; ++i) {
    // Skipped items keep their numbers free, so a menu with only items 1 and 5 shows [item.1] and
    // [item.5].
    if (!f.item_is_empty(i)) item(out, i, f.items[i]);
  }
  kept(out, kept_bytes(m, f));
  return out;
}

}  // namespace menutext
