// The three-way merge of menus, one field at a time.
#include "menutext/menu_merge.h"

#include <cstring>

#include "menufile/command_join.h"
#include "menutext/text_values.h"
#include "sjis/text.h"

namespace menutext {

namespace {

using Lines = std::vector<std::string>;

// Only conflict lines show values in this form; the merge itself compares and stores the raw
// bytes.
std::string value_of(const std::string& text) {
  std::string v;
  append_text(v, text.c_str());
  return v;
}

// The three-way rule on one value: 0 taken, -1 a conflict.
int merge_value(const std::string& base, const std::string& ours, const std::string& theirs, std::string& out) {
  // Base A, ours A, theirs B fails this test and takes B in the next one. Base A, ours B, theirs C
  // fails both and is a conflict. out is not touched then, so each caller must choose a value
  // itself.
  if (ours == theirs || theirs == base) {
    out = ours;
  } else if (ours == base) {
    out = theirs;
  } else {
    return -1;
  }
  return 0;
}

void conflict(Lines& lines, const std::string& what, const std::string& base, const std::string& ours,
              const std::string& theirs) {
  lines.push_back(what + ": ours " + ours + ", theirs " + theirs + " (base " + base + ")");
}

// A text field: merged into its buffer, or a conflict line.
void merge_text(Lines& lines, const std::string& what, const char* base, const char* ours, const char* theirs,
                char* out, size_t size) {
  std::string merged;
  if (merge_value(base, ours, theirs, merged) != 0) {
    conflict(lines, what, value_of(base), value_of(ours), value_of(theirs));
    // After a conflict the field holds our value, so the merged version is complete even when
    // lines are reported.
    merged = ours;
  }
  sjis::copy_bytes(out, static_cast<int>(size), merged.c_str());
}

// A command's parts exactly as stored: split at each single '&' (a pair
// is a literal '&'; never the second byte of a double-byte character), so
// that joining them with '&' gives the command again.
std::vector<std::string> raw_parts(const char* command) {
  // The list starts with one empty part, so an empty command has one part, not none. "A&&B&C"
  // gives "A&&B" and "C"; the pair stays doubled in its part, which is what lets a plain join
  // restore the command.
  std::vector<std::string> parts(1);
  for (size_t i = 0; command[i];) {
    size_t len = sjis::char_length(command, i);
    if (len == 1 && command[i] == menufile::kCommandSeparator) {
      // Pairs are taken from the left, so "&&&" is a literal pair followed by a separator and
      // gives the parts "&&" and "".
      if (command[i + 1] == menufile::kCommandSeparator) {
        parts.back() += "&&";
        i += 2;
        continue;
      }
      parts.emplace_back();
    } else {
      parts.back().append(command + i, len);
    }
    i += len;
  }
  return parts;
}

// Changes to different parts can both be taken: base "A&B", ours "A&C" and theirs "D&B" give
// "D&C". Parts are matched by position alone, so once a side has added or removed one the
// positions no longer correspond, and the command is merged as one text.
void merge_command(Lines& lines, const std::string& what, const char* base, const char* ours, const char* theirs,
                   char* out, size_t size) {
  std::vector<std::string> b = raw_parts(base);
  std::vector<std::string> o = raw_parts(ours);
  std::vector<std::string> t = raw_parts(theirs);
  // A command of a single part goes the same way, so that its conflict line names the command
  // without a part number.
  if (b.size() == 1 || b.size() != o.size() || b.size() != t.size()) {
    merge_text(lines, what, base, ours, theirs, out, size);
    return;
  }
  std::string joined;
  for (size_t k = 0; k < b.size(); ++k) {
    std::string merged;
    if (merge_value(b[k], o[k], t[k], merged) != 0) {
      conflict(lines, what + " part " + std::to_string(k + 1), value_of(b[k]), value_of(o[k]), value_of(t[k]));
      // Only the part in conflict falls back to ours; the other parts keep their merged values.
      merged = o[k];
    }
    joined += (k ? "&" : "") + merged;
  }
  sjis::copy_bytes(out, static_cast<int>(size), joined.c_str());
}

// The numbers go through text so that the same three-way rule decides them.
void merge_number(Lines& lines, const std::string& what, int base, int ours, int theirs, int* out) {
  std::string merged;
  if (merge_value(std::to_string(base), std::to_string(ours), std::to_string(theirs), merged) != 0) {
    conflict(lines, what, std::to_string(base), std::to_string(ours), std::to_string(theirs));
    *out = ours;
    // merged is still empty after a conflict, and std::stoi would throw on it, so the function has
    // to end here.
    return;
  }
  *out = std::stoi(merged);
}

// The line a run came from is left out, since it says where the text form had the run and not what
// the file holds. Runs are compared in order and by their bounds, so the same bytes divided into
// other runs count as different.
bool same_kept(const std::vector<KeptRun>& a, const std::vector<KeptRun>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].offset != b[i].offset || a[i].bytes != b[i].bytes) return false;
  }
  return true;
}

// This is the rule of merge_value applied to the whole list at once: runs are never mixed from two
// sides, and a conflict is reported in one line without the bytes.
void merge_kept(Lines& lines, const MenuVersion& base, const MenuVersion& ours, const MenuVersion& theirs,
                MenuVersion& out) {
  if (same_kept(ours.kept, theirs.kept) || same_kept(theirs.kept, base.kept)) {
    out.kept = ours.kept;
  } else if (same_kept(ours.kept, base.kept)) {
    out.kept = theirs.kept;
  } else {
    lines.push_back("kept bytes: changed on both sides (ours kept)");
    out.kept = ours.kept;
  }
}

}  // namespace

MenuVersion version_of(menufile::MenuModel& m, int layout) {
  MenuVersion v;
  fields_of(m, layout, v.fields);
  // The fields must be taken first, because kept_bytes finds its bytes by what these fields do not
  // account for.
  v.kept = kept_bytes(m, v.fields);
  return v;
}

Lines merge_menus(const MenuVersion& base, const MenuVersion& ours, const MenuVersion& theirs, MenuVersion& out) {
  Lines lines;
  const MenuFields& b = base.fields;
  const MenuFields& o = ours.fields;
  const MenuFields& t = theirs.fields;
  MenuFields& m = out.fields;
  // Starting from a copy of ours carries over the layout, which no step below merges. All the
  // other fields are then written again with their merged values.
  m = o;
  merge_text(lines, "title", b.title, o.title, t.title, m.title, sizeof m.title);
  merge_text(lines, "directory", b.menu_dir, o.menu_dir, t.menu_dir, m.menu_dir, sizeof m.menu_dir);
  merge_text(lines, "next_menu", b.next_menu, o.next_menu, t.next_menu, m.next_menu, sizeof m.next_menu);
  merge_number(lines, "colour", b.colour, o.colour, t.colour, &m.colour);
  merge_text(lines, "spare_name", b.spare_name, o.spare_name, t.spare_name, m.spare_name, sizeof m.spare_name);
  for (int i = 0; i < kItemCount; ++i) {
    std::string item = "item " + std::to_string(i + 1);
    const MenuItemFields& x = b.items[i];
    const MenuItemFields& y = o.items[i];
    const MenuItemFields& z = t.items[i];
    MenuItemFields& r = m.items[i];
    merge_text(lines, item + " header", x.header, y.header, z.header, r.header, sizeof r.header);
    merge_text(lines, item + " directory", x.dir, y.dir, z.dir, r.dir, sizeof r.dir);
    merge_command(lines, item + " command", x.command, y.command, z.command, r.command, sizeof r.command);
  }
  // The lines come in the order title to items, with the kept bytes last; an empty list is the
  // sign of a clean merge.
  merge_kept(lines, base, ours, theirs, out);
  return lines;
}

// The layout is not compared, so an old file and a newer one with equal fields and kept bytes
// count as the same version. strcmp stops at the NUL, so what lies behind it in a field buffer has
// no say.
bool same_version(const MenuVersion& a, const MenuVersion& b) {
  const MenuFields& x = a.fields;
  const MenuFields& y = b.fields;
  if (std::strcmp(x.title, y.title) || std::strcmp(x.menu_dir, y.menu_dir) || std::strcmp(x.next_menu, y.next_menu) ||
      std::strcmp(x.spare_name, y.spare_name) || x.colour != y.colour) {
    return false;
  }
  for (int i = 0; i < kItemCount; ++i) {
    const MenuItemFields& p = x.items[i];
    const MenuItemFields& q = y.items[i];
    if (std::strcmp(p.header, q.header) || std::strcmp(p.dir, q.dir) || std::strcmp(p.command, q.command)) return false;
  }
  return same_kept(a.kept, b.kept);
}

}  // namespace menutext
