// Arguments as DOS paths, and whole files read through the C library's
// handles and streams.
#include "menutext/menu_files.h"

#include <cstring>

#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_image.h"

namespace menutext {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;


bool is_dos_path(const char* arg) {
  char c = static_cast<char>(arg[0] | 0x20);
  return c >= 'a' && c <= 'z' && arg[1] == ':';
}

// The host directory part of a path ("." when there is none) and where its
// last part begins.
std::string host_directory(const char* path, const char** last) {
  const char* slash = std::strrchr(path, '/');
  *last = slash ? slash + 1 : path;
  if (!slash) return ".";
  return slash == path ? "/" : std::string(path, static_cast<size_t>(slash - path));
}

}  // namespace

int dos_path_of_argument(const char* dos_arg, const char* host_arg, const char* extension, char* out,
                         size_t size) {
  char path[dos::kPathSize];
  if (is_dos_path(dos_arg)) {
    size_t n = std::strlen(dos_arg);
    if (n >= sizeof path) return -1;
    std::memcpy(path, dos_arg, n + 1);
  } else {
    const char* dos_last;
    const char* host_last;
    host_directory(dos_arg, &dos_last);
    std::string dir = host_directory(host_arg, &host_last);
    if (!*dos_last || std::strcmp(dos_last, ".") == 0 || std::strcmp(dos_last, "..") == 0) return -1;
    if (pd::dos_path_of_host(dir.c_str(), path, sizeof path) != 0) return -1;
    if (!dos::join_path(path, sizeof path, dos_last)) return -1;
  }
  if (!extension) {
    size_t n = std::strlen(path);
    if (n >= size) return -1;
    std::memcpy(out, path, n + 1);
    return 0;
  }
  return dos::default_extension(out, size, path, extension) < 0 ? -1 : 0;
}

ReadStatus read_menu_file(const char* path, menufile::MenuModel& m, MenuRead& r) {
  r = {};
  int handle = clib::open(path, pd::kRead | pd::kDenyNone);
  if (handle < 0) {
    r.err = clib::last_errno();
    r.status = r.err == clib::kENOENT ? ReadStatus::kMissing : ReadStatus::kUnreadable;
    if (r.status == ReadStatus::kUnreadable) r.why = clib::error_text(r.err);
    return r.status;
  }
  constexpr int kRoom = static_cast<int>(sizeof r.bytes);
  while (r.kept < kRoom) {
    int got = clib::read(handle, r.bytes + r.kept, static_cast<unsigned>(kRoom - r.kept));
    if (got < 0) {
      r.err = clib::last_errno();
      r.status = ReadStatus::kUnreadable;
      r.why = clib::error_text(r.err);
      break;
    }
    if (got == 0) break;
    r.kept += got;
  }
  long end = clib::lseek(handle, 0, pd::kFromEnd);
  clib::close(handle);
  r.length = end > r.kept ? end : r.kept;
  r.layout = menufile::menu_from_bytes(r.bytes, r.kept, m);
  r.damaged = menufile::is_damaged(m.file.body, menufile::body_offset_of(r.kept > 0 ? r.bytes[0] : 0), r.length);
  return r.status;
}

std::string read_failure_text(const MenuRead& r) {
  return r.status == ReadStatus::kMissing && r.why.empty() ? "no such menu file" : r.why;
}

int read_text_file(const char* path, size_t max, std::string& out) {
  out.clear();
  clib::Stream* f = clib::fopen(path, "rb");
  if (!f) return clib::last_errno();
  char buffer[4096];
  int err = 0;
  for (;;) {
    size_t got = clib::fread(buffer, 1, sizeof buffer, f);
    out.append(buffer, got);
    if (out.size() > max) err = clib::kE2BIG;
    if (got < sizeof buffer || err) break;
  }
  if (!err && clib::ferror(f)) err = clib::last_errno();
  clib::fclose(f);
  return err;
}

}  // namespace menutext
