// DOS paths to host paths, component by component.
#include "int21/dos_resolve.h"


#include <cerrno>
#include <cstring>

#include "cp932/dos_names.h"
#include "cp932/dos_short_name.h"
#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_pending.h"
#include "int21/dos_stat.h"
#include "sjis/text.h"

namespace platform::dos {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

int parse_dos_path(const char* path, ParsedPath* p) {
  // The scan stops one byte past the limit, so an overlong path shows as 260 without reading
  // further: 259 bytes pass, 260 fail.
  size_t len = strnlen(path, kMaxDosPath + 1);
  if (len == 0 || len > kMaxDosPath) return fail(kPathNotFound);
  std::string_view s(path, len);
  p->drive = current_drive();
  if (len >= 2 && s[1] == ':') {
    // Setting bit 20h folds upper case to lower: 'C' (43h) becomes 63h, and less 'a' gives drive
    // 2. A digit such as '1' comes out negative and is refused.
    int letter = (s[0] | 0x20) - 'a';
    if (letter < 0 || letter >= kDriveCount) return fail(kInvalidDrive);
    p->drive = letter;
    s.remove_prefix(2);
  }
  p->absolute = !s.empty() && is_separator(s[0]);
  p->trailing_separator = !s.empty() && is_separator(s.back());
  std::string part;
  for (size_t i = 0; i < s.size();) {
    // A double-byte character goes into the part whole, so the 5Ch in the pair 83h 5Ch does not
    // split a name.
    size_t n = sjis::pair_length(s, i);
    if (n == 1 && is_separator(s[i])) {
      if (!part.empty()) p->parts.push_back(std::move(part));
      part.clear();
    } else {
      part.append(s.substr(i, n));
    }
    i += n;
  }
  if (!part.empty()) p->parts.push_back(std::move(part));
  for (const std::string& name : p->parts) {
    if (name.size() > kMaxDosName) return fail(kPathNotFound);
  }
  return 0;
}

namespace {

// One step down into a directory that must exist.
int enter(const Drive& drive, const std::string& name, std::vector<std::string>* stack) {
  if (name == ".") return 0;
  if (name == "..") {
    // An empty stack is the root, so ".." there fails instead of staying put.
    if (stack->empty()) return fail(kPathNotFound);
    stack->pop_back();
    return 0;
  }
  std::string host;
  std::string dir = host_dir_of(drive, *stack, stack->size());
  HostInfo info;
  bool have_info = false;
  // Any lookup error becomes path not found here, even access denied, since this name is only a
  // step on the way.
  if (lookup_name(dir, name, &host, &info, &have_info) != 0) return fail(kPathNotFound);
  if (!have_info && host_info(join_host(dir, host), host, &info) != 0) return fail(kPathNotFound);
  if (!info.is_dir) return fail(kPathNotFound);
  stack->push_back(host);
  return 0;
}

// The path names a directory of the stack itself ("A:", "..", "A:\").
void name_directory(const Drive& drive, std::vector<std::string> stack, Resolved* out) {
  out->exists = true;
  if (stack.empty()) {
    out->host_dir = drive.root;
    out->host = drive.root;
    return;
  }
  out->host_name = stack.back();
  out->last = dos_name_of_host(out->host_name).text;
  // The name has been read from the stack by now, and popping it leaves the parent: {"a", "b"}
  // gives host_name "b" and dir {"a"}.
  stack.pop_back();
  out->dir = stack;
  out->host_dir = host_dir_of(drive, stack, stack.size());
  out->host = join_host(out->host_dir, out->host_name);
}

int look_up_last(const std::string& last, LastPart mode, Resolved* out) {
  out->last = last;
  if (mode == LastPart::Pattern) {
    HostInfo info;
    // When no parts were walked, nothing has yet checked the starting directory, and the current
    // one may be gone from the host.
    if (host_info(out->host_dir, "", &info) != 0 || !info.is_dir) return fail(kPathNotFound);
    return 0;
  }
  int rc = lookup_name(out->host_dir, last, &out->host_name, &out->info, &out->have_info);
  if (rc == 0) {
    out->exists = true;
  } else if (rc == kFileNotFound) {
    // A new name must not be one of the temporary files that DOS never sees.
    if (!host_name_of_dos(last, &out->host_name) || is_temporary_name(out->host_name)) out->host_name.clear();
  } else {
    return fail(kPathNotFound);
  }
  // A new name with no host form leaves host at the directory itself, so a caller that creates
  // must look at host_name first.
  out->host = out->host_name.empty() ? out->host_dir : join_host(out->host_dir, out->host_name);
  return 0;
}

}  // namespace

// Tries the name as spelled first, which needs no search of the directory, and calls
// find_host_name only when that fails. Errors are returned without fail(), so that look_up_last
// can take a missing name as a success.
int lookup_name(const std::string& host_dir, const std::string& name, std::string* host_name, HostInfo* info,
                bool* have_info) {
  std::string direct;
  bool is_link = false;
  *have_info = false;
  if (host_name_of_dos(name, &direct) && !is_temporary_name(direct) &&
      host_link_info(join_host(host_dir, direct), direct, info, &is_link) == 0) {
    *host_name = direct;
    *have_info = !is_link;
    return 0;
  }
  int rc = find_host_name(host_dir, name, host_name);
  if (rc < 0) return kFileNotFound;
  if (rc > 0) return rc == ENOENT || rc == ENOTDIR ? kPathNotFound : kAccessDenied;
  return 0;
}

int resolved_info(const Resolved& r, HostInfo* info) {
  if (r.have_info) {
    *info = r.info;
    return 0;
  }
  return host_info(r.host, r.host_name, info);
}

int resolve_path(const char* path, LastPart mode, Access access, Resolved* out) {
  *out = Resolved();
  ParsedPath p;
  if (int rc = parse_dos_path(path, &p)) return rc;
  if (int rc = check_drive(p.drive, access)) return rc;
  const Drive& drive = drive_at(p.drive);
  out->drive = p.drive;
  // The copy lets ".." pop entries without changing the drive's current directory: from {"WORK"},
  // "..\X.TXT" ends with an empty stack, the root.
  std::vector<std::string> stack = p.absolute ? std::vector<std::string>() : drive.cwd;
  std::string last;
  // A pattern is the last part unless the path ends in a separator (the
  // empty pattern); a name is, unless it is "." or "..".
  bool has_last = mode == LastPart::Pattern ? !p.trailing_separator && !p.parts.empty()
                                            : !p.parts.empty() && p.parts.back() != "." && p.parts.back() != "..";
  // The last part is left out of the walk because it may be missing: "\SUB\F.TXT" walks one part,
  // while "\SUB\" taken as a pattern walks its only part and leaves the empty pattern.
  size_t walk = p.parts.size() - (has_last ? 1 : 0);
  for (size_t i = 0; i < walk; ++i) {
    if (int rc = enter(drive, p.parts[i], &stack)) return rc;
  }
  if (!has_last && mode == LastPart::Name) {
    name_directory(drive, stack, out);
    return 0;
  }
  out->dir = stack;
  out->host_dir = host_dir_of(drive, stack, stack.size());
  return look_up_last(has_last ? p.parts.back() : std::string(), mode, out);
}

}  // namespace platform::dos
