// The two rules for directories typed into the menu. A directory must
// start from a root: a drive with its backslash (A:\TOOLS), a backslash
// (\TOOLS), or an environment variable reference (%HOME%). The menu's own
// directory may not be empty; an item's may, and one that begins with '%'
// is not looked at further.
#include "tool/edit_fields.h"

namespace tool {

bool menu_dir_accepted(const char* text) {
  if (text[0] == 0) return false;
  if (text[1] == ':') return text[2] == '\\';
  return text[0] == '%' || text[0] == '\\';
}

bool item_dir_accepted(const char* text) {
  if (text[0] == 0 || text[0] == '%') return true;
  if (text[1] == ':') return text[2] == '\\';
  return text[0] == '\\';
}

}  // namespace tool
