// Writing a menu file in one piece.
#include "menufile/menu_writer.h"

#include "int21/clib.h"
#include "sjis/text.h"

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

SaveResult write_menu_file(const char* path, MenuFile& m, int counter) {
  SaveResult r;
  sjis::copy_text(r.path, sizeof r.path, path);
  int handle = clib::creat(path);
  if (handle < 0) {
    r.failure = SaveFailure::kCreateFailed;
    r.err = clib::last_errno();
    return r;
  }
  if (write_menu_image(handle, m, counter, &r.err) != kWritten) {
    clib::abandon(handle);
    r.failure = SaveFailure::kWriteFailed;
    return r;
  }
  // The close is where the bytes take the file's name.
  if (clib::close(handle) != 0) {
    r.failure = SaveFailure::kWriteFailed;
    r.err = clib::last_errno();
  }
  return r;
}

}  // namespace menufile
