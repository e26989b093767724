// The walk: depth first with a stack of its own (a chain of thousands of
// menus is a path thousands deep), each link resolved to a menu by its full
// short path, each menu read once and checked when it is first reached, and
// at the end the menus of the start's directory that nothing reached.
#include "menutext/tree_walk.h"

#include <map>
#include <memory>

#include "dos/directories.h"
#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_texts.h"
#include "menutext/path_texts.h"

namespace menutext {

namespace {

using namespace menufile;
namespace pd = platform::dos;

enum class Place { kThere, kMissing, kNoDrive };

struct Walker {
  Tree tree;
  std::map<std::string, int> index;        // short path in capitals -> menu
  std::map<std::string, Place> dirs;       // directory checked -> what it is
  std::vector<bool> on_chain;
  std::unique_ptr<MenuModel> model = std::make_unique<MenuModel>();
  std::unique_ptr<MenuRead> read = std::make_unique<MenuRead>();

  void add(Level level, int menu, const std::string& field, const std::string& text) {
    tree.menus[menu].findings.push_back({level, field, text});
    ++(level == Level::kError ? tree.errors : tree.notes);
  }

  // The file at a full path: its short path, or empty when it is not there.
  static std::string short_path(const std::string& path) {
    char out[dos::kPathSize];
    return dos::short_path_name(out, sizeof out, path.c_str()) ? out : "";
  }

  // What is at a path: for a directory, a directory; for a menu, anything
  // (what is not a file then cannot be read).
  static Place place_of(const std::string& path, bool directory) {
    int attributes = 0;
    int rc = pd::get_attributes(path.c_str(), &attributes);
    if (rc == pd::kInvalidDrive) return Place::kNoDrive;
    if (rc != 0) return Place::kMissing;
    return !directory || (attributes & pd::kDirectory) ? Place::kThere : Place::kMissing;
  }

  static std::string field_of(const MenuLink& l) {
    if (l.item < 0) return "next menu";
    std::string f = "item " + std::to_string(l.item + 1) + " command";
    return l.part > 1 ? f + " part " + std::to_string(l.part) : f;
  }

  // --- checks of one menu when it is read -----------------------------------------

  void check_directory(int menu, const std::string& field, const char* dir) {
    if (!dir[0] || std::string(dir).find('%') != std::string::npos) return;  // none, or the environment's
    std::string path = full_path(directory_of(tree.menus[menu].path.c_str()), dir);
    auto found = dirs.find(upper_case(path));
    Place place = found != dirs.end() ? found->second : (dirs[upper_case(path)] = place_of(path, true));
    if (place == Place::kMissing) add(Level::kError, menu, field, "the directory " + path + " does not exist");
    if (place == Place::kNoDrive) {
      add(Level::kNote, menu, field, "drive " + path.substr(0, 2) + " is not mapped; " + path + " is not checked");
    }
  }

  void check_pieces(int menu) {
    int first_over;
    int pieces = count_pieces(model->texts(), &first_over);
    if (pieces > kMaxPieces) {
      TextSpot s = text_spot(first_over);
      add(Level::kError, menu, "item " + std::to_string(s.item + 1) + (s.directory ? " directory" : " command"),
          "the texts need " + std::to_string(pieces) + " pieces and a menu file holds " + std::to_string(kMaxPieces) +
              ": the menu tool cannot save this menu");
    } else if (pieces == kMaxPieces) {
      add(Level::kNote, menu, "", "the piece table is full: no text of this menu can grow");
    }
  }

  void check_menu(int menu) {
    check_directory(menu, "directory", model->file.header.menu_dir);
    for (int i = 0; i < kItemCount; ++i) {
      check_directory(menu, "item " + std::to_string(i + 1) + " directory", model->item_dir_text[i]);
    }
    check_pieces(menu);
  }

  // --- links ---------------------------------------------------------------------------

  // Where a link's menu may be, in the order it is looked for.
  std::vector<std::string> candidates(int menu, const MenuLink& l) const {
    std::string own = directory_of(tree.menus[menu].path.c_str());
    const char* item_dir = l.item >= 0 ? model->item_dir_text[l.item] : "";
    std::vector<std::string> dirs_to_try = {own, item_dir[0] ? item_dir : model->file.header.menu_dir};
    char name[dos::kPathSize];
    if (dos::default_extension(name, sizeof name, l.name.c_str(), "MNU") < 0) return {};
    std::vector<std::string> paths;
    for (const std::string& d : dirs_to_try) {
      if (d.empty() || d.find('%') != std::string::npos) continue;
      std::string path = full_path(full_path(own, d.c_str()), name);
      bool seen = false;
      for (const std::string& p : paths) seen = seen || p == path;
      if (!seen) paths.push_back(path);
    }
    return paths;
  }

  // The full path of the menu a link names (short names when it is there),
  // found while the naming menu is the model in memory; empty when the link
  // is not followed.
  std::string path_of(int menu, const MenuLink& l) {
    std::string field = field_of(l);
    if (l.name.empty()) {
      add(Level::kNote, menu, field, "ZORVA without a menu name is not followed");
      return "";
    }
    if (l.name.find('%') != std::string::npos) {
      add(Level::kNote, menu, field, "the menu " + l.name + " names an environment variable; it is not followed");
      return "";
    }
    std::vector<std::string> paths = candidates(menu, l);
    if (paths.empty()) return "";
    for (const std::string& p : paths) {
      std::string found = place_of(p, false) == Place::kThere ? short_path(p) : "";
      if (!found.empty()) return found;
    }
    if (place_of(paths[0], false) == Place::kNoDrive) {
      add(Level::kNote, menu, field,
          "drive " + paths[0].substr(0, 2) + " is not mapped; " + paths[0] + " is not followed");
      return "";
    }
    return paths[0];
  }

  // The menu at the end of link k of a menu: known, or read now (which adds
  // a menu, so links are found by their index again afterwards).
  int target_of(int menu, size_t k) {
    std::string path = tree.menus[menu].links[k].path;
    auto known = index.find(upper_case(path));
    int to = known != index.end() ? known->second : open_menu(path);
    TreeLink& link = tree.menus[menu].links[k];
    link.first = known == index.end();
    link.to = to;
    if (tree.menus[to].status != ReadStatus::kRead) report_unread(menu, field_of(link.link), to);
    return to;
  }

  void report_unread(int menu, const std::string& field, int to) {
    const TreeMenu& t = tree.menus[to];
    add(Level::kError, menu, field,
        t.status == ReadStatus::kMissing ? "the menu " + t.path + " does not exist"
                                         : "the menu " + t.path + " cannot be read: " + t.failure);
  }

  // --- menus -----------------------------------------------------------------------------

  // A new menu: read and checked, and where its links lead found.
  int open_menu(const std::string& path) {
    int m = static_cast<int>(tree.menus.size());
    tree.menus.push_back({path, "", ReadStatus::kRead, false, "", {}, {}});
    on_chain.push_back(false);
    index[upper_case(path)] = m;
    if (read_menu_file(path.c_str(), *model, *read) != ReadStatus::kRead) {
      tree.menus[m].status = read->status;
      tree.menus[m].failure = read_failure_text(*read);
      return m;
    }
    tree.menus[m].title = model->file.header.title;
    tree.menus[m].damaged = read->damaged;
    if (read->damaged) {
      add(Level::kError, m, "", "the file is damaged: it is shorter than its texts need (the menu editor loads "
                                "what there is, with a warning)");
    }
    check_menu(m);
    for (const MenuLink& l : menu_links(*model)) {
      std::string to = path_of(m, l);
      tree.menus[m].links.push_back({l, to});
    }
    return m;
  }

  void report_start(int root) {
    const TreeMenu& t = tree.menus[root];
    add(Level::kError, root, "", t.status == ReadStatus::kMissing ? "the menu does not exist"
                                                                   : "the menu cannot be read: " + t.failure);
  }

  // Depth first from the root: a link to a menu on the chain that leads to
  // it is a loop (a note: loops may be meant).
  void follow(int root) {
    struct Frame {
      int menu;
      size_t next;
    };
    std::vector<Frame> stack = {{root, 0}};
    on_chain[root] = true;
    while (!stack.empty()) {
      Frame& f = stack.back();
      int menu = f.menu;
      if (f.next == tree.menus[menu].links.size()) {
        on_chain[menu] = false;
        stack.pop_back();
        continue;
      }
      size_t k = f.next++;
      if (tree.menus[menu].links[k].path.empty()) continue;
      int to = target_of(menu, k);
      TreeLink& link = tree.menus[menu].links[k];
      if (on_chain[to]) {
        link.loop = true;
        add(Level::kNote, menu, field_of(link.link),
            "returns to " + tree.menus[to].path + ", which is already on this chain");
      } else if (link.first && tree.menus[to].status == ReadStatus::kRead) {
        on_chain[to] = true;
        stack.push_back({to, 0});
      }
    }
  }

  // The menus in the start's directory that nothing reached.
  void find_orphans() {
    std::string dir = directory_of(tree.menus[0].path.c_str());
    std::string pattern = dir + (dir.size() == 3 ? "" : "\\") + "*.MNU";
    pd::FindRecord record;
    for (int rc = pd::find_first(pattern.c_str(), 0, &record); rc == 0; rc = pd::find_next(&record)) {
      std::string path = full_path(dir, record.name);
      if (index.count(upper_case(path))) continue;
      tree.orphans.push_back(path);
      ++tree.notes;
    }
  }

  void walk(const std::string& start) {
    std::string path = short_path(start);
    int root = open_menu(path.empty() ? start : path);
    if (tree.menus[root].status != ReadStatus::kRead) {
      report_start(root);
      return;
    }
    follow(root);
    find_orphans();
  }
};

}  // namespace

Tree walk_tree(const char* start) {
  Walker w;
  w.walk(start);
  return std::move(w.tree);
}

}  // namespace menutext
