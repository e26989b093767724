// The state of the command and function-key tests and their file reader.
#include "tests/tool/command_keys_fixture.h"

#include <cstring>

#include "config/config_file.h"
#include "config/settings.h"
#include "cp932/cp932.h"
#include "menufile/menu_model.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tool/key_table.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace cmdkeys_test {

std::string utf8(const std::string& cp932) {
  std::string out;
  platform::cp932_to_utf8(cp932.data(), cp932.size(), out);
  return out;
}

// The editors keep their state in globals, so each test resets them here. The settings are
// replaced by default-constructed ones, and nothing an earlier test changed in them carries over.
void CommandKeysTest::SetUp() {
  ZorveTest::SetUp();
  screen::select_text_page(0);
  screen::set_key_table(tool::zorve_key_table());
  std::strcpy(config::config_path, "ZORVA.CNF");
  config::settings = config::Settings{};
  config::set_ascii_frames(false);
  tool::layout = 0;
  tool::insert_mode = 1;
  tool::edit_position = 7;  // the command of item 0
  tool::shown_label_set = -1;
  menufile::set_up_empty_menu();
}

// The base class's run is named in full because this class's own run hides it. A wrong status
// fails the test but does not stop it.
void CommandKeysTest::run_zorve(const std::vector<std::string>& args) { EXPECT_EQ(ZorveTest::run(args), 1); }

std::vector<std::string> CommandKeysTest::file_lines(const std::string& name) const {
  std::string bytes = get(name);
  std::vector<std::string> lines;
  // A final CR LF adds no empty line, and a last line without one is still taken: "A\r\nB" gives A
  // and B, and an empty file gives no lines.
  for (size_t from = 0; from < bytes.size();) {
    size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a line end without CR in " << name;
    lines.push_back(line);
    from = end + 2;
  }
  return lines;
}

}  // namespace cmdkeys_test
