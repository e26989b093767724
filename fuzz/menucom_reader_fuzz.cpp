// Fuzzing the converter on any menu.com file: it ends with status 0 or 1,
// and every menu file it writes has the written length of a menu and loads
// as a whole one.
#include <filesystem>
#include <string>

#include "converter/zorvx.h"
#include "fuzz/fuzz_drive.h"
#include "menufile/menu_io.h"
#include "menufile/menu_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  fuzz_drive::start("IN.MNU", data, size);
  char a0[] = "ZORVX", a1[] = "IN", a2[] = "OUT";
  char* argv[] = {a0, a1, a2, nullptr};
  int status = converter::run_zorvx(3, argv);
  fuzz_drive::check(status == 0 || status == 1);
  for (const auto& e : std::filesystem::directory_iterator(fuzz_drive::root())) {
    std::string name = e.path().filename().string();
    if (name == "IN.MNU") continue;
    size_t n = fuzz_drive::file_size(name);
    fuzz_drive::check(n >= menufile::kBaseLength && (n - menufile::kBaseLength) % 64 == 0 &&
                      n <= static_cast<size_t>(menufile::written_length(menufile::kMaxCounter)));
    fuzz_drive::check(menufile::load_menu(name.c_str()) == 0);
    fuzz_drive::check(!menufile::last_loaded().damaged);
  }
  return 0;
}
