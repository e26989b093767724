// Fuzzing the text form. Input layout: the first byte chooses.
//
// Even: the rest is a menu file. Its text form must read back and build the
// very image that saving the loaded menu writes (or, when the saver refuses
// its texts, build must refuse them too).
//
// Odd: the rest is a text form of any bytes. Reading it never fails but by
// its return; a text that builds shows as a text that builds the same image
// again.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "cp932/cp932.h"
#include "menufile/menu_image.h"
#include "menutext/menu_build.h"
#include "menutext/menu_files.h"
#include "menutext/text_form_reader.h"
#include "menutext/text_form_writer.h"

using namespace menufile;
using namespace menutext;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string as_utf8(const std::string& cp932) {
  std::string utf8;
  size_t bad_at;
  check(platform::cp932_to_utf8_exact(cp932.data(), cp932.size(), utf8, &bad_at));
  return utf8;
}

// The image that building a text form gives, and its length (-1: refused).
int built_image(const std::string& utf8, MenuFile& out) {
  static MenuText text;
  static MenuModel m;
  TextError err;
  if (read_text_form(utf8, text, err) != 0 || build_model(text, m, err) != 0) return -1;
  return saved_image(m, out);
}

void menu_bytes(const uint8_t* data, size_t size) {
  static MenuModel loaded;
  static MenuRead r;
  static MenuFile saved;
  static MenuFile built;
  r = {};
  r.kept = static_cast<int>(size < sizeof r.bytes ? size : sizeof r.bytes);
  r.length = static_cast<long>(size);
  std::memcpy(r.bytes, data, static_cast<size_t>(r.kept));
  r.layout = menu_from_bytes(r.bytes, r.kept, loaded);
  int length = saved_image(loaded, saved);
  std::string text = as_utf8(text_form(r, loaded, "A:\\FUZZ.MNU", true));
  int again = built_image(text, built);
  check(again == length);
  if (length > 0) check(std::memcmp(&saved, &built, static_cast<size_t>(length)) == 0);
}

void text_bytes(const uint8_t* data, size_t size) {
  static MenuFile first;
  static MenuFile second;
  static MenuModel m;
  static MenuRead r;
  int length = built_image(std::string(reinterpret_cast<const char*>(data), size), first);
  if (length < 0) return;
  r = {};
  std::memcpy(r.bytes, &first, static_cast<size_t>(length));
  r.kept = length;
  r.length = length;
  r.layout = menu_from_bytes(r.bytes, r.kept, m);
  check(built_image(as_utf8(text_form(r, m, "A:\\FUZZ.MNU", true)), second) == length);
  check(std::memcmp(&first, &second, static_cast<size_t>(length)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 12000) return 0;
  if (data[0] % 2 == 0) {
    menu_bytes(data + 1, size - 1);
  } else {
    text_bytes(data + 1, size - 1);
  }
  return 0;
}
