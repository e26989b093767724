// Paths to the directory entries they name.
#include "diskimage/fat_paths.h"

#include "cp932/dos_codes.h"
#include "cp932/dos_names.h"
#include "cp932/dos_short_name.h"
#include "sjis/text.h"

namespace platform::image {

namespace {

// Both limits count CP932 bytes, so a two-byte character counts twice.
constexpr size_t kMaxPath = 259;
constexpr size_t kMaxName = 255;

bool is_separator(char c) { return c == '\\' || c == '/'; }

int split_path(std::string_view path, std::vector<std::string>* parts) {
  if (path.size() > kMaxPath) return dos::kPathNotFound;
  std::string part;
  // Ends the current part. An empty one is skipped, so leading, doubled and trailing separators do
  // no harm; one that is empty only after trimming makes the path fail.
  auto finish = [&]() {
    if (!part.empty()) parts->emplace_back(dos::trim_dos_name(part));
    part.clear();
    return parts->empty() || !parts->back().empty();
  };
  for (size_t i = 0; i < path.size();) {
    // Whole characters are taken, so a second byte of 0x5C stays in the name instead of splitting
    // it.
    size_t n = sjis::pair_length(path, i);
    if (n == 1 && is_separator(path[i])) {
      if (!finish()) return dos::kPathNotFound;
    } else {
      part.append(path.substr(i, n));
    }
    i += n;
  }
  if (!finish()) return dos::kPathNotFound;
  for (const std::string& name : *parts) {
    if (name.size() > kMaxName) return dos::kPathNotFound;
  }
  return 0;
}

// A directory entered on the way: its first cluster and its own entry.
struct Step {
  uint32_t cluster;
  DirEntry entry;
};

// The stack holds the directories below the root, and an empty stack means the root, cluster 0.
// ".." pops it without reading the entry on disk, yet a name before it must still exist: "A\..\B"
// fails when A is missing.
int enter(Fat fat, const std::string& name, std::vector<Step>* stack) {
  if (name == ".") return 0;
  if (name == "..") {
    if (stack->empty()) return dos::kPathNotFound;
    stack->pop_back();
    return 0;
  }
  uint32_t dir = stack->empty() ? 0 : stack->back().cluster;
  DirEntry e;
  bool found;
  if (int rc = find_entry(fat, dir, name, &e, &found)) return rc;
  if (!found || !e.is_dir()) return dos::kPathNotFound;
  uint32_t cluster;
  if (int rc = dir_cluster_of(fat, e, &cluster)) return rc;
  stack->push_back(Step{cluster, e});
  return 0;
}

// Records the first count steps as the way; the last of them becomes the directory that holds the
// final part.
void fill_dirs(const std::vector<Step>& stack, size_t count, PathPlace* out) {
  out->dirs.clear();
  for (size_t i = 0; i < count; ++i) out->dirs.push_back(stack[i].cluster);
  out->dir = count ? stack[count - 1].cluster : 0;
}

}  // namespace

int dir_cluster_of(Fat fat, const DirEntry& entry, uint32_t* cluster) {
  *cluster = entry.cluster();
  return fat.table.valid_cluster(*cluster) ? 0 : dos::kReadFault;
}

// For "A\B\NEW.TXT" it enters A and B, then looks NEW.TXT up in B. A missing last part is no
// error: the result is 0 with exists false, so callers must test exists.
int resolve_path(Fat fat, std::string_view path, PathPlace* out) {
  *out = PathPlace();
  std::vector<std::string> parts;
  if (int rc = split_path(path, &parts)) return rc;
  // A path that is empty or ends in "." or ".." has no last part to look up, so all its parts are
  // entered.
  bool has_last = !parts.empty() && parts.back() != "." && parts.back() != "..";
  std::vector<Step> stack;
  for (size_t i = 0; i + (has_last ? 1 : 0) < parts.size(); ++i) {
    if (int rc = enter(fat, parts[i], &stack)) return rc;
  }
  if (!has_last) {  // the path names a directory of the way itself
    out->exists = true;
    if (stack.empty()) return 0;
    out->entry = stack.back().entry;
    out->last = text_of(out->entry.name());
    // One step fewer, because dir must be the parent: "A\B\.." gives the entry of A with dir 0,
    // the root.
    fill_dirs(stack, stack.size() - 1, out);
    return 0;
  }
  fill_dirs(stack, stack.size(), out);
  out->last = parts.back();
  bool found;
  // The same search also reports first_free, which a create hands on to add_slots at its close.
  if (int rc = find_entry(fat, out->dir, out->last, &out->entry, &found, &out->first_free)) return rc;
  out->exists = found;
  return 0;
}

}  // namespace platform::image
