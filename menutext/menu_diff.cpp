// Field by field: the menu's own fields, each item's, and the kept bytes.
#include "menutext/menu_diff.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "menutext/kept_bytes.h"
#include "menutext/menu_fields.h"
#include "menutext/text_values.h"

namespace menutext {

namespace {

using Lines = std::vector<std::string>;

// The text as the text form writes it, so that a difference reads like the value a user would
// edit.
std::string value_of(const char* text) {
  std::string v;
  append_text(v, text);
  return v;
}

void compare(Lines& out, const std::string& what, const std::string& a, const std::string& b) {
  if (a != b) out.push_back(what + ": " + a + " -> " + b);
}

void compare_text(Lines& out, const std::string& what, const char* a, const char* b) {
  // The raw bytes decide first, so equal texts are not formatted at all.
  if (std::strcmp(a, b) != 0) compare(out, what, value_of(a), value_of(b));
}

// Commands that both show as parts are compared part by part.
void compare_command(Lines& out, const std::string& what, const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return;
  std::vector<std::string> pa;
  std::vector<std::string> pb;
  // Both sides must split into parts; if only one does, the commands are compared as whole texts,
  // since there would be nothing to pair its parts with.
  if (!command_parts(a, pa) || !command_parts(b, pb)) {
    compare_text(out, what, a, b);
    return;
  }
  // Runs to the longer list: with parts A, B, C against A, D it reports part 2 as B -> D and part
  // 3 as C -> (none). The parts are paired by position, so one inserted at the front shifts all
  // that follow.
  for (size_t k = 0; k < std::max(pa.size(), pb.size()); ++k) {
    std::string va = k < pa.size() ? value_of(pa[k].c_str()) : "(none)";
    std::string vb = k < pb.size() ? value_of(pb[k].c_str()) : "(none)";
    compare(out, what + " part " + std::to_string(k + 1), va, vb);
  }
}

// One entry for each byte, by offset, so that the way the bytes fall into runs plays no part in
// the comparison.
std::map<int, uint8_t> kept_map(menufile::MenuModel& m, const MenuFields& f) {
  std::map<int, uint8_t> bytes;
  for (const KeptRun& run : kept_bytes(m, f)) {
    for (size_t k = 0; k < run.bytes.size(); ++k) bytes[run.offset + static_cast<int>(k)] = run.bytes[k];
  }
  return bytes;
}

void compare_kept(Lines& out, menufile::MenuModel& a, const MenuFields& fa, menufile::MenuModel& b,
                  const MenuFields& fb) {
  std::map<int, uint8_t> ka = kept_map(a, fa);
  std::map<int, uint8_t> kb = kept_map(b, fb);
  if (ka == kb) return;
  int differing = 0;
  int first = -1;
  // Walks every offset an image can have, in rising order, so the first difference met is the
  // lowest one.
  for (int i = 0; i < menufile::kImageSize; ++i) {
    auto x = ka.find(i);
    auto y = kb.find(i);
    // The same when both files lack the byte or both keep it with one value. A byte kept in only
    // one file counts as a difference, even if its value is 0. The test for end() comes before the
    // values are read.
    bool same = (x == ka.end()) == (y == kb.end()) && (x == ka.end() || x->second == y->second);
    if (same) continue;
    if (first < 0) first = i;
    ++differing;
  }
  // Only a count and the lowest offset are told, in one line, however many bytes differ.
  out.push_back("kept bytes: " + std::to_string(differing) + " differ, the first at offset " + std::to_string(first));
}

}  // namespace

Lines menu_differences(const MenuRead& ra, menufile::MenuModel& a, const MenuRead& rb, menufile::MenuModel& b) {
  MenuFields fa;
  MenuFields fb;
  // The layout comes from the read result and not from the model, as fields_of takes it as an
  // argument.
  fields_of(a, ra.layout, fa);
  fields_of(b, rb.layout, fb);
  Lines out;
  compare(out, "layout", std::to_string(fa.layout), std::to_string(fb.layout));
  compare_text(out, "title", fa.title, fb.title);
  compare_text(out, "directory", fa.menu_dir, fb.menu_dir);
  compare_text(out, "next_menu", fa.next_menu, fb.next_menu);
  compare(out, "colour", std::to_string(fa.colour), std::to_string(fb.colour));
  compare_text(out, "spare_name", fa.spare_name, fb.spare_name);
  for (int i = 0; i < kItemCount; ++i) {
    std::string item = "item " + std::to_string(i + 1);
    const MenuItemFields& x = fa.items[i];
    const MenuItemFields& y = fb.items[i];
    compare_text(out, item + " header", x.header, y.header);
    compare_text(out, item + " directory", x.dir, y.dir);
    compare_command(out, item + " command", x.command, y.command);
  }
  // Needs the fields of both menus, because kept bytes are those that the fields alone do not
  // reproduce.
  compare_kept(out, a, fa, b, fb);
  return out;
}

}  // namespace menutext
