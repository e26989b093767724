// Writing a menu file in one piece.
#include "menufile/menu_writer.h"

#include "platform/clib.h"

namespace menufile {

namespace clib = platform::clib;

int write_menu_file(const char* path, MenuFile& m, int counter, int* err) {
  int length = written_length(counter);
  m.body.colour[1] = 0xFF;
  int result = kWritten;
  int handle = clib::creat(path);
  if (handle < 0) {
    result = kCreateFailed;
    *err = clib::last_errno();
  } else {
    int done = clib::write(handle, image_bytes(m), static_cast<unsigned>(length));
    if (done != length) {
      // A write that took only part of the bytes found the disk full; the
      // library leaves errno as it was then.
      if (done >= 0) clib::errno_ref() = clib::kENOSPC;
      result = kWriteFailed;
      *err = clib::last_errno();
    }
    clib::close(handle);
  }
  m.body.colour[1] = 0;
  return result;
}

}  // namespace menufile
