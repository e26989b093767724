// Kept bytes: found by comparing saved images, placed before the fields.
#include "menutext/kept_bytes.h"

#include <cstring>
#include <memory>

#include "menufile/menu_image.h"

namespace menutext {

namespace {

using namespace menufile;

// The image that saving the fields alone writes, on an image filled with
// `fill`; its length, or -1.
int fields_image(const MenuFields& fields, uint8_t fill, MenuFile& out) {
  auto m = std::make_unique<MenuModel>();
  // The fill survives only where put_fields writes nothing, so two images made with different
  // fills differ exactly at the bytes that no field decides.
  std::memset(&m->file, fill, sizeof m->file);
  put_fields(fields, *m);
  return saved_image(*m, out);
}

}  // namespace

std::vector<KeptRun> kept_bytes(MenuModel& loaded, const MenuFields& fields) {
  std::vector<KeptRun> runs;
  auto saved = std::make_unique<MenuFile>();
  auto plain = std::make_unique<MenuFile>();
  int length = saved_image(loaded, *saved);
  // Offsets mean the same place in both images only when the lengths agree; a save that fails or a
  // different length gives no runs.
  if (length < 0 || fields_image(fields, 0, *plain) != length) return runs;
  const uint8_t* a = image_bytes(*saved);
  const uint8_t* b = image_bytes(*plain);
  for (int i = 0; i < length; ++i) {
    if (a[i] == b[i]) continue;
    // A run grows while the offsets follow one another: differing bytes at 40, 41 and 45 give a
    // run of two bytes at 40 and a run of one byte at 45.
    if (runs.empty() || runs.back().offset + static_cast<int>(runs.back().bytes.size()) != i) runs.push_back({i, {}});
    runs.back().bytes.push_back(a[i]);
  }
  return runs;
}

void model_of(const MenuFields& fields, const std::vector<KeptRun>& kept, MenuModel& out) {
  std::memset(&out, 0, sizeof out);
  uint8_t* image = image_bytes(out.file);
  for (const KeptRun& run : kept) {
    for (size_t k = 0; k < run.bytes.size(); ++k) {
      size_t at = static_cast<size_t>(run.offset) + k;
      // The offset itself is tested because a negative one becomes a huge size_t. Bytes outside
      // the image are dropped here; misplaced_kept_byte is what reports them.
      if (run.offset >= 0 && at < sizeof out.file) image[at] = run.bytes[k];
    }
  }
  // The fields go in last, so where a kept byte and a field claim the same place, the field wins.
  put_fields(fields, out);
}

const KeptRun* misplaced_kept_byte(const MenuFields& fields, const std::vector<KeptRun>& kept, int* offset) {
  auto zeros = std::make_unique<MenuFile>();
  auto ones = std::make_unique<MenuFile>();
  int length = fields_image(fields, 0, *zeros);
  if (length < 0 || fields_image(fields, 0xFF, *ones) != length) return nullptr;
  const uint8_t* a = image_bytes(*zeros);
  const uint8_t* b = image_bytes(*ones);
  for (const KeptRun& run : kept) {
    for (size_t k = 0; k < run.bytes.size(); ++k) {
      long at = static_cast<long>(run.offset) + static_cast<long>(k);
      // The bounds come first because they guard the two reads. A free byte shows as 00 in one
      // image and FF in the other; equal bytes mean that a field set them.
      if (at < 0 || at >= length || a[at] == b[at]) {
        *offset = static_cast<int>(at);
        return &run;
      }
    }
  }
  return nullptr;
}

}  // namespace menutext
