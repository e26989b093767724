// Writing a menu file in one piece.
#include "menufile/menu_writer.h"

#include "int21/clib.h"

namespace menufile {

namespace clib = platform::clib;

int write_menu_image(int handle, MenuFile& m, int counter, int* err) {
  int length = written_length(counter);
  m.body.colour[1] = 0xFF;
  int done = clib::write(handle, image_bytes(m), static_cast<unsigned>(length));
  m.body.colour[1] = 0;
  if (done == length) return kWritten;
  // A write that took only part of the bytes found the disk full; the
  // library leaves errno as it was then.
  if (done >= 0) clib::errno_ref() = clib::kENOSPC;
  *err = clib::last_errno();
  return kWriteFailed;
}

int write_menu_file(const char* path, MenuFile& m, int counter, int* err) {
  int handle = clib::creat(path);
  if (handle < 0) {
    *err = clib::last_errno();
    return kCreateFailed;
  }
  if (write_menu_image(handle, m, counter, err) != kWritten) {
    clib::abandon(handle);
    return kWriteFailed;
  }
  // The close is where the bytes take the file's name.
  if (clib::close(handle) != 0) {
    *err = clib::last_errno();
    return kWriteFailed;
  }
  return kWritten;
}

}  // namespace menufile
