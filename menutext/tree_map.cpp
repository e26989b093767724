// Drawing a walk's tree: the text depth first along the links through which
// the walk first reached each menu, with a stack of its own; the graph as
// one node a menu and one edge a link.
#include "menutext/tree_map.h"

#include "menutext/path_texts.h"
#include "menutext/text_values.h"
#include "sjis/text.h"

namespace menutext {

namespace {

// What follows the path of a menu at the end of a link.
std::string state_of(const TreeMenu& m, const TreeLink& l) {
  if (m.status == ReadStatus::kMissing) return "  (missing)";
  if (m.status != ReadStatus::kRead) return "  (cannot be read)";
  if (l.loop) return "  (loop)";
  if (!l.first) return "  (above)";
  std::string state = m.title.empty() ? "" : "  " + m.title;
  return m.damaged ? state + "  (damaged)" : state;
}

std::string link_label(const TreeLink& l) {
  if (l.link.item < 0) return "next";
  std::string label = std::to_string(l.link.item + 1);
  if (!l.link.header.empty()) label += " " + l.link.header;
  return l.link.part > 1 ? label + ", part " + std::to_string(l.link.part) : label;
}

// A text in a Graphviz string: quotes and backslashes escaped (never the
// second byte of a double-byte character), a line feed as a line break,
// other control bytes as blanks.
std::string dot_string(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    uint8_t after = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    size_t len = sjis::is_lead_byte(static_cast<uint8_t>(c)) && after >= 0x40 && after != 0x7F ? 2 : 1;
    if (len == 2) {
      out.append(text, i, 2);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    i += len;
  }
  return out + "\"";
}

std::string node_name(int m) { return "m" + std::to_string(m); }

}  // namespace

std::string map_text(const Tree& tree) {
  const TreeMenu& root = tree.menus[0];
  std::string out = printable(root.path + state_of(root, TreeLink{{}, "", 0, true, false})) + "\n";
  if (root.status != ReadStatus::kRead) return out;
  struct Frame {
    int menu;
    int depth;
    size_t next;
  };
  std::vector<Frame> stack = {{0, 0, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const TreeMenu& m = tree.menus[f.menu];
    if (f.next == m.links.size()) {
      stack.pop_back();
      continue;
    }
    const TreeLink& l = m.links[f.next++];
    if (l.to < 0) continue;
    int depth = l.link.item < 0 ? f.depth : f.depth + 1;
    const TreeMenu& to = tree.menus[l.to];
    out += printable(std::string(2 * static_cast<size_t>(depth), ' ') + link_label(l) + " -> " + to.path +
                     state_of(to, l)) +
           "\n";
    if (l.first && !l.loop && to.status == ReadStatus::kRead) stack.push_back({l.to, depth, 0});
  }
  return out;
}

std::string map_dot(const Tree& tree) {
  std::string out = "digraph menus {\n  node [shape=box];\n";
  for (size_t i = 0; i < tree.menus.size(); ++i) {
    const TreeMenu& m = tree.menus[i];
    std::string label = last_part(m.path.c_str());
    if (m.status == ReadStatus::kRead) {
      if (!m.title.empty()) label += "\n" + m.title;
      if (m.damaged) label += "\n(damaged)";
    } else {
      label += m.status == ReadStatus::kMissing ? "\n(missing)" : "\n(cannot be read)";
    }
    std::string attributes = "label=" + dot_string(label) + ", tooltip=" + dot_string(m.path);
    if (m.status != ReadStatus::kRead || m.damaged) attributes += ", color=red, fontcolor=red, style=dashed";
    out += "  " + node_name(static_cast<int>(i)) + " [" + attributes + "];\n";
  }
  for (size_t i = 0; i < tree.menus.size(); ++i) {
    for (const TreeLink& l : tree.menus[i].links) {
      if (l.to < 0) continue;
      std::string attributes = "label=" + dot_string(link_label(l));
      if (l.link.item < 0) attributes += ", style=dashed";
      if (tree.menus[l.to].status != ReadStatus::kRead) attributes += ", color=red";
      out += "  " + node_name(static_cast<int>(i)) + " -> " + node_name(l.to) + " [" + attributes + "];\n";
    }
  }
  return out + "}\n";
}

}  // namespace menutext
