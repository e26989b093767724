// The files ZORVT reads, reached through the DOS drives like every other
// program's (so a menu on any drive, a disk image's included, is read the
// same way): the DOS path that a command-line argument names, a whole menu
// file into a model, and a whole text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "menufile/menu_layout.h"
#include "menufile/menu_model.h"

namespace menutext {


// The DOS path that an argument names. One that begins with a drive letter
// and ':' is a DOS path as it stands; any other is a host path (relative to
// the working directory, "~/" the home directory), reached through the
// drive that holds it or a drive of its own (the file itself need not exist
// yet). The argument comes twice: as DOS gives it (CP932) and as the host
// gave it (the bytes of the host's names). With an extension, a name that
// has none gets it. 0, or -1 when the argument names a directory or the
// path does not fit.
int dos_path_of_argument(const char* dos_arg, const char* host_arg, const char* extension, char* out,
                         size_t size);

// kNotMenu: a file that holds text, not a menu (no NUL byte and no version
// byte: a text form, a note), which no program ever wrote as a menu.
enum class ReadStatus { kRead, kMissing, kUnreadable, kNotMenu };

// A menu file as read: how it went, the C library's error number when it
// could not be read, the file's layout and length, and its first bytes.
struct MenuRead {
  ReadStatus status = ReadStatus::kRead;
  int err = 0;
  std::string why;       // the text of that error (what a drive that is not ready or faulted said)
  int layout = menufile::kVersion;
  long length = 0;       // the bytes the file holds
  bool damaged = false;  // shorter than its layout and slots say it is (menufile/menu_damage.h)
  int kept = 0;          // the bytes of it in `bytes` (a longer file is read no further)
  uint8_t bytes[menufile::kImageSize + 1];
};

// Reads a whole menu file (path as it stands, extension included) into the
// model as the loader takes it. Returns r.status.
ReadStatus read_menu_file(const char* path, menufile::MenuModel& m, MenuRead& r);
// The same for the bytes of a file read otherwise (a stream).
ReadStatus read_menu_bytes(const std::string& bytes, menufile::MenuModel& m, MenuRead& r);

// Why a menu could not be read, for a message ("no such menu file", or the
// text of the error: the reason of a drive that is not ready, a read
// fault, or the C library's text).
std::string read_failure_text(const MenuRead& r);

// A whole text file of at most max bytes: 0, or the C library's error
// number (E2BIG for a longer file).
int read_text_file(const char* path, size_t max, std::string& out);

}  // namespace menutext
