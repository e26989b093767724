// Three versions of a menu merged field by field, as a merge driver of a
// version-control system needs it: where one side changed a field and the
// other did not, the change is taken; where both changed it alike, once;
// where both changed it differently, it is a conflict. A command is merged
// part by part (its '&'-separated commands) when all three hold the same
// number of parts, else as one field. The bytes that no field shows are
// merged as one field too.
#pragma once

#include <string>
#include <vector>

#include "menufile/menu_model.h"
#include "menutext/kept_bytes.h"
#include "menutext/menu_fields.h"

namespace menutext {

struct MenuVersion {
  MenuFields fields;
  std::vector<KeptRun> kept;
};

// The version of a loaded model (a file of the given layout).
MenuVersion version_of(menufile::MenuModel& m, int layout);

// Merges theirs into ours against base: the merged version in out, and
// the conflicting fields (CP932 lines, each naming the field and the three
// values); none when the merge is clean.
std::vector<std::string> merge_menus(const MenuVersion& base, const MenuVersion& ours, const MenuVersion& theirs,
                                     MenuVersion& out);

// Whether two versions hold the same fields and kept bytes.
bool same_version(const MenuVersion& a, const MenuVersion& b);

}  // namespace menutext
