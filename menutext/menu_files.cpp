// Arguments as DOS paths, and whole files read through the C library's
// handles and streams.
#include "menutext/menu_files.h"

#include <algorithm>
#include <cstring>

#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "int21/host_arguments.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_image.h"
#include "menutext/path_texts.h"
#include "sjis/text.h"

namespace menutext {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;


// Whether the last part of a host path names a directory by its form.
bool names_directory(const std::string& host) {
  // Only the form of the path counts here, not the disk: "menus/" leaves an empty last part and
  // "menus/.." leaves "..", so both name directories, while "menus" passes and is looked up later
  // by its attributes.
  size_t slash = host.rfind('/');
  std::string last = slash == std::string::npos ? host : host.substr(slash + 1);
  return last.empty() || last == "." || last == "..";
}

// A file without a NUL byte whose first byte is no version byte: text.
bool holds_text(const uint8_t* bytes, int n) {
  // An empty file has no first byte to judge and is not taken for text, so it keeps the status
  // kRead.
  if (n == 0 || menufile::layout_of(bytes[0]) != menufile::kUnnumberedLayout) return false;
  return std::memchr(bytes, 0, static_cast<size_t>(n)) == nullptr;
}

// The model and the facts of a file whose first bytes are in r.bytes.
void take_bytes(menufile::MenuModel& m, MenuRead& r) {
  r.layout = menufile::menu_from_bytes(r.bytes, r.kept, m);
  // The test needs the length of the whole file, not the count of bytes kept, so both callers set
  // r.length before they come here. An empty file has no version byte, and 0 stands in for it.
  r.damaged = menufile::is_damaged(m.file.body, menufile::body_offset_of(r.kept > 0 ? r.bytes[0] : 0), r.length);
  // Only a successful read can become kNotMenu; a read error that came after some bytes keeps its
  // own status and reason.
  if (r.status == ReadStatus::kRead && holds_text(r.bytes, r.kept)) r.status = ReadStatus::kNotMenu;
}

}  // namespace

// A drive path is copied as it is. For a host path the directory is mapped to a DOS path first and
// the name is joined to it, so the file itself may be missing. An extension is added last, and out
// is written only after the earlier checks have passed.
int dos_path_of_argument(const char* dos_arg, const char* host_arg, const char* extension, char* out,
                         size_t size) {
  char path[dos::kPathSize];
  if (sjis::starts_with_drive(dos_arg)) {
    size_t n = std::strlen(dos_arg);
    // A text of exactly sizeof path bytes is refused too, as its NUL would find no room.
    if (n >= sizeof path) return -1;
    std::memcpy(path, dos_arg, n + 1);
  } else {
    // The directory through its drive, the name as it was given (a long
    // name keeps its extension: git's ".merge_file_XXXXXX" is no MNU).
    std::string host = pd::host_path_of_argument(host_arg);
    if (names_directory(host)) return -1;
    // For "/x.mnu" the part before the last slash is empty and means the root, so "/" is passed on
    // instead.
    std::string dir = host.substr(0, host.rfind('/'));
    const char* name = last_part(dos_arg);
    if (pd::dos_path_of_host_path(dir.empty() ? "/" : dir.c_str(), path, sizeof path) != 0) return -1;
    if (!dos::join_path(path, sizeof path, name)) return -1;
    int attributes;
    // Failing to get the attributes is no error, since the file may not exist yet; only an entry
    // found to be a directory is refused.
    if (pd::get_attributes(path, &attributes) == 0 && (attributes & pd::kDirectory)) return -1;
  }
  if (!extension) {
    size_t n = std::strlen(path);
    if (n >= size) return -1;
    std::memcpy(out, path, n + 1);
    return 0;
  }
  return dos::default_extension(out, size, path, extension) < 0 ? -1 : 0;
}

// r is reset first, so one MenuRead can serve several reads. When the open fails the model is left
// untouched; after a failure in mid-read it is still filled from the bytes that arrived.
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
  // One read may bring fewer bytes than asked for, so the loop goes on until the buffer is full or
  // a read returns 0.
  while (r.kept < kRoom) {
    int got = clib::read(handle, r.bytes + r.kept, static_cast<unsigned>(kRoom - r.kept));
    if (got < 0) {
      r.err = clib::last_errno();
      r.status = ReadStatus::kUnreadable;
      r.why = clib::error_text(r.err);
      // Leaving the loop rather than the function lets the handle be closed below.
      break;
    }
    if (got == 0) break;
    r.kept += got;
  }
  long end = clib::lseek(handle, 0, pd::kFromEnd);
  clib::close(handle);
  // A failed seek gives a negative end; the count of bytes read then serves as the length.
  r.length = end > r.kept ? end : r.kept;
  take_bytes(m, r);
  return r.status;
}

ReadStatus read_menu_bytes(const std::string& bytes, menufile::MenuModel& m, MenuRead& r) {
  r = {};
  // Bytes beyond the buffer are dropped here, but r.length below still counts them, as it does for
  // a file read from a drive.
  r.kept = static_cast<int>(std::min(bytes.size(), sizeof r.bytes));
  std::memcpy(r.bytes, bytes.data(), static_cast<size_t>(r.kept));
  r.length = static_cast<long>(bytes.size());
  take_bytes(m, r);
  return r.status;
}

std::string read_failure_text(const MenuRead& r) {
  if (r.status == ReadStatus::kNotMenu) return "not a menu file (it holds text)";
  if (r.status == ReadStatus::kMissing) return "no such menu file";
  return r.why.empty() ? clib::strerror_text(r.err) : r.why;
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
    // The size is tested after the append, so out can exceed max by up to one buffer when kE2BIG
    // comes back. With max 10000 the third full read makes 12288 bytes and ends the loop.
    if (out.size() > max) err = clib::kE2BIG;
    if (got < sizeof buffer || err) break;
  }
  // A short read means either the end of the file or an error, and only ferror tells them apart.
  if (!err && clib::ferror(f)) err = clib::last_errno();
  clib::fclose(f);
  return err;
}

}  // namespace menutext
