// Fuzzing the menu loader and saver: any file of any length (up to 12,000
// bytes, past the longest menu of 10,682; run with -max_len=12000) loads
// into bounded texts; when it is saved, the file has exactly the written
// length of its pieces (or the save is refused) and loads back, never taken
// for a damaged file, to the same texts.
#include <cstring>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"

using namespace menufile;

namespace {

void check_bounded() {
  fuzz_drive::check(menu.file.header.version == kVersion);
  fuzz_drive::check(std::strlen(menu.file.header.title) < kTitleSize);
  fuzz_drive::check(std::strlen(menu.file.header.menu_dir) < kMenuDirSize);
  fuzz_drive::check(std::strlen(menu.file.body.next_menu) < kNameSize);
  fuzz_drive::check(default_colour >= 0 && default_colour <= 7);
  for (int i = 0; i < kItemCount; ++i) {
    fuzz_drive::check(std::strlen(menu.file.body.item_header[i]) < kItemHeaderSize);
    fuzz_drive::check(std::strlen(menu.item_dir_text[i]) < kDirTextSize);
    fuzz_drive::check(std::strlen(menu.item_command_text[i]) < kCommandTextSize);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 12000) return 0;
  fuzz_drive::start("IN.MNU", data, size);
  load_menu("IN");
  check_bounded();
  static MenuModel before;
  before = menu;
  int pieces = count_pieces(menu.texts(), nullptr);
  int saved = save_menu("OUT");
  fuzz_drive::check((saved == 0) == (pieces <= kMaxPieces));
  if (saved != 0) return 0;
  fuzz_drive::check(fuzz_drive::file_size("OUT.MNU") == static_cast<size_t>(written_length(2 * pieces)));
  fuzz_drive::check(load_menu("OUT") == 0);
  fuzz_drive::check(!last_loaded().damaged);
  for (int i = 0; i < kItemCount; ++i) {
    fuzz_drive::check(std::strcmp(menu.item_command_text[i], before.item_command_text[i]) == 0);
    fuzz_drive::check(std::strcmp(menu.item_dir_text[i], before.item_dir_text[i]) == 0);
  }
  fuzz_drive::check(std::strcmp(menu.file.header.title, before.file.header.title) == 0);
  return 0;
}
