// The tree of a walk drawn for a person (`zorvt map`): an indented text,
//
//   A:\MAIN.MNU  メインメニュー
//     11 ゲームメニューへ -> A:\MAIN3.MNU  ゲームメニュー
//       20 メインメニューへ -> A:\MAIN.MNU  (loop)
//   next -> A:\MAIN2.MNU  ツールメニュー
//
// where the items that start a menu sit under their menu and a next menu
// (the next page of the same menu) at its menu's depth; each menu is drawn
// once, and a link to one drawn before says "(above)"; or a Graphviz
// digraph with --dot. Broken links are marked: "(missing)", "(cannot be
// read)", and red dashed nodes in the graph.
#pragma once

#include <string>

#include "menutext/tree_walk.h"

namespace menutext {

// The text tree and the Graphviz document (CP932 text).
std::string map_text(const Tree& tree);
std::string map_dot(const Tree& tree);

}  // namespace menutext
