// zorvx: the menu converter as a program.
#include <string>
#include <vector>

#include "converter/zorvx.h"
#include "platform/cp932.h"
#include "platform/locale_text.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Stdout);
  // Arguments arrive in the locale's charset; the program takes CP932.
  std::vector<std::string> texts(argv, argv + argc);
  std::vector<char*> args;
  for (std::string& t : texts) {
    std::string cp932;
    if (platform::locale_is_utf8() && (platform::utf8_to_cp932(t.data(), t.size(), cp932), true)) t = cp932;
    args.push_back(t.data());
  }
  args.push_back(nullptr);
  platform::end_program(converter::run_zorvx(argc, args.data()));
}
