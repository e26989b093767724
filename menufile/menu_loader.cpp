// The loader's core: a menu file read into a model in its layout (the
// current one or either of the two older ones), the item texts composed
// and the colour rule applied, without a word on the screen.
//
// The image is cleared before a file is read, so that a file shorter than
// the layout (as every file is that this system writes) leaves zeros behind
// it and never a part of the menu read before. A damaged file (see
// menu_damage.h) is read as far as it goes.
#include <cstring>

#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_damage.h"
#include "menufile/menu_image.h"
#include "menufile/menu_io.h"

namespace menufile {

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

LoadFailure failed(LoadResult* r, LoadFailure why) {
  r->failure = why;
  r->err = clib::last_errno();
  return why;
}

// Reads at most n bytes of body (fewer is normal: files end after their
// last piece).
LoadFailure read_body(int handle, MenuModel& m, int n, LoadResult* r) {
  if (clib::read(handle, &m.file.body, static_cast<unsigned>(n)) < 0) return failed(r, LoadFailure::kReadFailed);
  return LoadFailure::kNone;
}

// Reads the file into the image; *first_byte gets the byte that names its
// layout.
LoadFailure read_image(int handle, MenuModel& m, uint8_t* first_byte, LoadResult* r) {
  if (clib::read(handle, &m.file.header, kHeaderSize) < 0) return failed(r, LoadFailure::kReadFailed);
  *first_byte = m.file.header.version;
  const OldLayout* old = old_layout(layout_of(m.file.header.version));
  if (!old) return read_body(handle, m, kBodySize, r);
  move_old_header(m.file, *old);
  if (clib::lseek(handle, old->body_offset, pd::kFromStart) < 0) return failed(r, LoadFailure::kSeekFailed);
  return read_body(handle, m, old->body_read, r);
}

// The file's length in bytes (the position is left at its start).
long file_length(int handle) {
  long length = clib::lseek(handle, 0, pd::kFromEnd);
  clib::lseek(handle, 0, pd::kFromStart);
  return length;
}

}  // namespace

LoadResult load_menu_file(MenuModel& model, const char* name) {
  LoadResult r;
  dos::default_extension(r.file.path, sizeof r.file.path, name, "MNU");
  int handle = clib::open(r.file.path, pd::kRead | pd::kDenyNone);
  if (handle < 0) {
    failed(&r, LoadFailure::kNoFile);
    return r;
  }
  std::memset(&model.file, 0, sizeof model.file);
  r.file.length = file_length(handle);
  uint8_t first_byte = 0;
  LoadFailure why = read_image(handle, model, &first_byte, &r);
  clib::close(handle);
  r.file.damaged = why == LoadFailure::kNone && is_damaged(model.file.body, body_offset_of(first_byte), r.file.length);
  // After a failed read the model still holds the texts of what was read,
  // never those of the menu before.
  r.colour = finish_loaded_image(model);
  return r;
}

}  // namespace menufile
