// Drive letters over host directories and disk images: ZORVA_DRIVES, the
// default mapping, the current drive, the boot drive, the drive count and
// the DOS version.
#include "int21/dos_drives.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "cp932/dos_names.h"
#include "int21/dos.h"
#include "int21/dos_image_drive.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_machine.h"
#include "int21/dos_stat.h"

namespace platform::dos {

namespace {

Drive g_drives[kDriveCount];
int g_current = 0;
int g_boot = 0;
int g_version_major = 7;
int g_version_minor = 10;
constexpr int kMaxDiskNumber = 255;      // "@N": D88 files of more disks are not met with
constexpr int kMaxPartitionNumber = 99;  // "#N": PC-98 slots 1-16, MBR logical partitions from 5

std::vector<std::string> split_host(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  return parts;
}

// A host path made absolute: a relative one is taken from the working
// directory (never from '/').
std::string absolute_host(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[PATH_MAX];
  if (!::getcwd(here, sizeof here)) return "/" + path;
  return join_host(here, path);
}

// An absolute host path in the form getcwd gives: links resolved as far as
// the path exists, the rest (and "." and "..") taken by name.
std::string canonical_host(const std::string& path) {
  std::vector<std::string> parts = split_host(absolute_host(path));
  char resolved[PATH_MAX];
  for (size_t known = parts.size();; --known) {
    std::string head;
    for (size_t i = 0; i < known; ++i) head += "/" + parts[i];
    if (head.empty() || ::realpath(head.c_str(), resolved)) {
      std::string out = head.empty() ? "" : (std::strcmp(resolved, "/") == 0 ? "" : resolved);
      for (size_t i = known; i < parts.size(); ++i) out += "/" + parts[i];
      return out.empty() ? "/" : out;
    }
  }
}

// The deepest directory on a host path that exists (the path itself when it
// is one), "/" at the least.
std::string deepest_existing_dir(const std::string& canonical) {
  std::string dir = canonical;
  for (;;) {
    HostInfo info;
    if (dir == "/" || (host_info(dir, "", &info) == 0 && info.is_dir)) return dir;
    size_t slash = dir.rfind('/');
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
}

// A letter for a drive of its own: the first after the highest mapped
// drive, or the highest free one when Z: is mapped; -1 when all are taken.
int free_letter() {
  int highest = drive_letter_count() - 1;
  if (highest + 1 < kDriveCount) return highest + 1;
  for (int d = kDriveCount - 1; d >= 0; --d) {
    if (!g_drives[d].mapped) return d;
  }
  return -1;
}

void map_default(const char* host_cwd) {
  for (Drive& d : g_drives) d = Drive();
  g_drives[0].mapped = true;
  g_drives[0].root = canonical_host(host_cwd);
  g_drives[25].mapped = true;
  g_drives[25].root = "/";
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a mapping's path names.
struct ImageMapping {
  std::string file;    // the image file
  int disk = 0;        // "@N": disk N of a file that holds several (0: the first)
  int partition = 0;   // "#N": partition N (0: the first FAT one)
  std::string error;   // why its "@N" or "#N" cannot be used
};

// A number of a mapping's suffix: 1 to `most`, digits only, or -1.
int suffix_number(const std::string& digits, int most) {
  if (digits.empty() || digits.size() > 3) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= most ? n : -1;
}

// "@D", "#P" or "@D#P" after an image's name: false (with the reason) when malformed.
bool read_suffix(const std::string& suffix, ImageMapping* m) {
  size_t hash = suffix.find('#');
  std::string disk = suffix[0] == '@' ? suffix.substr(1, hash == std::string::npos ? std::string::npos : hash - 1) : "";
  std::string part = hash == std::string::npos ? "" : suffix.substr(hash + 1);
  if (suffix[0] == '@' && (m->disk = suffix_number(disk, kMaxDiskNumber)) < 0) {
    m->error = "\"@" + disk + "\" is not a disk number (@1 to @" + std::to_string(kMaxDiskNumber) + ")";
    return false;
  }
  if (hash != std::string::npos && (m->partition = suffix_number(part, kMaxPartitionNumber)) < 0) {
    m->error = "\"#" + part + "\" is not a partition number (#1 to #" + std::to_string(kMaxPartitionNumber) + ")";
    return false;
  }
  return true;
}

// Whether a mapping names a disk image: a regular file (what it holds
// decides whether it is one), or a regular file and "@N", "#N" or "@N#N"
// (unless something of that whole name exists). With a regular file before
// a suffix that is malformed, it names an image that cannot be used
// (`error` says why).
bool image_of_mapping(const std::string& path, ImageMapping* m) {
  *m = ImageMapping();
  m->file = path;
  if (is_regular_file(path)) return true;
  HostInfo info;
  if (host_info(path, "", &info) == 0) return false;  // a directory (or anything else) of that name
  for (size_t cut = path.find_first_of("@#", 1); cut != std::string::npos; cut = path.find_first_of("@#", cut + 1)) {
    if (path.find('/', cut) != std::string::npos || !is_regular_file(path.substr(0, cut))) continue;
    m->file = path.substr(0, cut);
    read_suffix(path.substr(cut), m);
    return true;
  }
  return false;
}

void map_drive(int letter, const std::string& path) {
  Drive& d = g_drives[letter];
  d.mapped = true;
  ImageMapping m;
  if (!image_of_mapping(path, &m)) {
    d.root = canonical_host(path);
  } else if (!m.error.empty()) {
    d.root = canonical_host(m.file);
    std::string mapping = std::string(1, static_cast<char>('A' + letter)) + "=" + path;
    d.image = std::make_shared<ImageDrive>(letter, path, "the mapping " + mapping + ": " + m.error);
  } else {
    d.root = canonical_host(m.file);
    d.image = std::make_shared<ImageDrive>(letter, m.file, m.disk, m.partition);
  }
}

// "A=/srv/pc98;Z=/": letters either case, absolute paths, each letter
// once. Nothing is mapped (no image opened) unless the whole text is good.
bool map_text(const char* mapping) {
  for (Drive& d : g_drives) d = Drive();
  std::string text = mapping;
  std::string paths[kDriveCount];
  size_t i = 0;
  bool any = false;
  while (i <= text.size()) {
    size_t j = text.find(';', i);
    if (j == std::string::npos) j = text.size();
    std::string item = text.substr(i, j - i);
    i = j + 1;
    if (item.empty()) continue;
    int letter = (item[0] | 0x20) - 'a';
    if (item.size() < 3 || letter < 0 || letter >= kDriveCount || item[1] != '=' || item[2] != '/') return false;
    if (!paths[letter].empty()) return false;
    paths[letter] = item.substr(2);
    any = true;
  }
  for (int letter = 0; letter < kDriveCount; ++letter) {
    if (!paths[letter].empty()) map_drive(letter, paths[letter]);
  }
  return any;
}

// The drive with the longest root that holds the host path, or -1.
int drive_holding(const std::string& host, std::vector<std::string>* rest) {
  int best = -1;
  size_t best_len = 0;
  for (int d = 0; d < kDriveCount; ++d) {
    const std::string& root = g_drives[d].root;
    if (!g_drives[d].mapped || g_drives[d].image) continue;
    bool holds = root == "/" || host == root || (host.compare(0, root.size(), root) == 0 && host[root.size()] == '/');
    if (holds && (best < 0 || root.size() > best_len)) {
      best = d;
      best_len = root.size();
    }
  }
  if (best >= 0 && rest) *rest = split_host(host.substr(best_len));
  return best;
}

void place_current(const char* host_cwd) {
  g_boot = g_drives[0].mapped ? 0 : -1;
  for (int d = 0; d < kDriveCount && g_boot < 0; ++d) {
    if (g_drives[d].mapped) g_boot = d;
  }
  std::vector<std::string> rest;
  int d = drive_holding(canonical_host(host_cwd), &rest);
  g_current = d >= 0 ? d : g_boot;
  if (d >= 0 && fits_current_dir(g_drives[d], rest)) g_drives[d].cwd = rest;
}

}  // namespace

int configure_drives(const char* mapping, const char* host_cwd) {
  reset_not_ready();
  char here[PATH_MAX];
  if (!host_cwd) host_cwd = ::getcwd(here, sizeof here) ? here : "/";
  int rc = 0;
  if (!mapping || !*mapping) {
    map_default(host_cwd);
  } else if (!map_text(mapping)) {
    map_default(host_cwd);
    rc = -1;
  }
  place_current(host_cwd);
  return rc;
}

Drive& drive_at(int drive) { return g_drives[drive]; }

int check_drive(int drive, Access access) {
  if (drive < 0 || drive >= kDriveCount || !drive_at(drive).mapped) return fail(kInvalidDrive);
  HostInfo info;
  if (host_info(g_drives[drive].root, "", &info) != 0 || !info.is_dir) {
    note_not_ready(drive);
    return fail_critical(kCriticalNotReady, drive, access);
  }
  return 0;
}

const char* host_drive_message(int drive) {
  static std::string messages[kDriveCount];
  if (drive < 0 || drive >= kDriveCount || !g_drives[drive].mapped || g_drives[drive].image) return "";
  std::string& m = messages[drive];
  HostInfo info;
  int err = host_info(g_drives[drive].root, "", &info);
  if (err == 0 && info.is_dir) {
    m.clear();
  } else {
    m = g_drives[drive].root + (err == 0 ? ": not a directory" : ": no such directory");
  }
  return m.c_str();
}

std::string join_host(const std::string& host_dir, const std::string& name) {
  return host_dir.back() == '/' ? host_dir + name : host_dir + "/" + name;
}

std::string host_dir_of(const Drive& drive, const std::vector<std::string>& parts, size_t count) {
  std::string dir = drive.root;
  for (size_t i = 0; i < count && i < parts.size(); ++i) dir = join_host(dir, parts[i]);
  return dir;
}

std::string dos_form(const Drive& drive, const std::vector<std::string>& parts, NameForm form) {
  std::string out;
  std::string dir = drive.root;
  for (const std::string& part : parts) {
    std::string name = dos_name_of_host(part).text;
    DosEntry e;
    if (find_host_entry(dir, part, &e) == 0) name = form == NameForm::Short ? e.short_name : e.long_name;
    if (!out.empty()) out += '\\';
    out += name;
    dir = join_host(dir, part);
  }
  return out;
}

bool fits_current_dir(const Drive& drive, const std::vector<std::string>& parts) {
  return dos_form(drive, parts, NameForm::Short).size() <= kMaxShortDir &&
         dos_form(drive, parts, NameForm::Long).size() <= kMaxLongDir;
}

bool holds_current_dir(const std::string& host_dir) {
  for (const Drive& d : g_drives) {
    if (!d.mapped || d.image) continue;
    std::string cwd = host_dir_of(d, d.cwd, d.cwd.size());
    if (cwd == host_dir || cwd.compare(0, host_dir.size() + 1, join_host(host_dir, "")) == 0) return true;
  }
  return false;
}

int set_current_drive(int drive) {
  if (drive >= 0 && drive < kDriveCount && drive_at(drive).mapped) g_current = drive;
  return drive_letter_count();
}

int current_drive() { return g_current; }

int boot_drive() { return g_boot + 1; }

int drive_letter_count() {
  int count = 0;
  for (int d = 0; d < kDriveCount; ++d) {
    if (drive_at(d).mapped) count = d + 1;
  }
  return count;
}

void version(int* major, int* minor) {
  *major = g_version_major;
  *minor = g_version_minor;
}

int dos_path_of_host(const char* host, char* out, size_t size) {
  std::vector<std::string> rest;
  int d = drive_holding(canonical_host(host), &rest);
  if (d < 0) return fail(kPathNotFound);
  std::string path = std::string(1, static_cast<char>('A' + d)) + ":\\" + dos_form(g_drives[d], rest, NameForm::Short);
  if (path.size() + 1 > size) return fail(kPathNotFound);
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}

int dos_path_of_host_path(const char* host, char* out, size_t size) {
  std::string canonical = canonical_host(host);
  if (dos_path_of_host(canonical.c_str(), out, size) == 0) return 0;
  int letter = free_letter();
  if (letter < 0) return fail(kPathNotFound);
  g_drives[letter].mapped = true;
  g_drives[letter].root = deepest_existing_dir(canonical);
  return dos_path_of_host(canonical.c_str(), out, size);
}

int dos_path_of_own_file(const char* host, char* out, size_t size) { return dos_path_of_host_path(host, out, size); }

}  // namespace platform::dos

namespace platform {

void set_dos_version(int major, int minor) {
  dos::g_version_major = major;
  dos::g_version_minor = minor;
}

}  // namespace platform
