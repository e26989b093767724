// A tree of menus walked from one menu: its next-menu chain and every item
// that starts the menu runtime on a menu, each menu loaded once, with what
// is wrong on the way (see tree_check.h for the report and tree_map.h for
// the picture).
//
// A menu name without a drive or root is looked for in the directory of the
// menu that names it (where a chain of menus lives), then in the item's
// directory (the runtime runs an item's command there), or the menu's
// directory for an item without one and for the next menu. Two spellings of
// one file are one menu: menus are told apart by their full path in short
// names.
#pragma once

#include <string>
#include <vector>

#include "menutext/menu_files.h"
#include "menutext/menu_links.h"

namespace menutext {

struct TreeLink {
  MenuLink link;
  std::string path;    // the menu's full path; empty when the link is not followed
  int to = -1;         // the menu reached; -1 when the link is not followed
  bool first = false;  // the walk reached `to` through this link first
  bool loop = false;   // `to` is on the chain that led here
};

enum class Level { kError, kNote };

// One line of the report on a menu: the field it is about ("next menu",
// "item 3 command", "directory", ...; empty for the menu as a whole).
struct Finding {
  Level level;
  std::string field;
  std::string text;  // CP932
};

struct TreeMenu {
  std::string path;         // full DOS path (short names when the file exists)
  std::string title;        // CP932
  ReadStatus status = ReadStatus::kRead;
  bool damaged = false;     // read, but shorter than its texts need
  std::string failure;      // why it could not be read
  std::vector<TreeLink> links;
  std::vector<Finding> findings;
};

struct Tree {
  std::vector<TreeMenu> menus;       // in the order the walk reached them; [0] is the start
  std::vector<std::string> orphans;  // menus of the start's directory that nothing reaches
  int errors = 0;
  int notes = 0;
};

// Walks the tree from the menu at a full DOS path.
Tree walk_tree(const char* start);

}  // namespace menutext
