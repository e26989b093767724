// Writing the report of a walk.
#include "menutext/tree_check.h"

#include "menutext/text_values.h"

namespace menutext {

namespace {

// One finding; the names and texts in it as the terminal may show them.
std::string line(const std::string& menu, const Finding& f) {
  std::string out = menu + ": ";
  if (!f.field.empty()) out += f.field + ": ";
  return printable(out + (f.level == Level::kError ? "error: " : "note: ") + f.text) + "\n";
}

std::string count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string check_report(const Tree& tree) {
  std::string out;
  int read = 0;
  for (const TreeMenu& m : tree.menus) {
    // Adds 1 or 0: menus that are missing or unreadable are in the list too.
    read += m.status == ReadStatus::kRead;
    for (const Finding& f : m.findings) out += line(m.path, f);
  }
  for (const std::string& orphan : tree.orphans) {
    // The walk has already counted orphans in tree.notes, so only their line is made here.
    out += line(orphan, {Level::kNote, "", "no menu of this tree reaches it"});
  }
  return out + count(read, "menu read", "menus read") + ", " + count(tree.errors, "error", "errors") + ", " +
         count(tree.notes, "note", "notes") + "\n";
}

}  // namespace menutext
