// The scenario runner and test data of the command and function-key tests.
#include "tests/tool/command_keys_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "config/config_file.h"
#include "config/settings.h"
#include "config/text_copy.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "platform/cp932.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tests/editor/editor_fixture.h"
#include "tests/ui/screen_picture.h"
#include "tool/main_program.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"
#include "ui/window.h"

namespace cmdkeys_test {

namespace {

// Polls that find nothing after the last step before the program counts as
// stuck; it is then led out with ESC and f3 in turn.
constexpr int kLeadOutPolls = 50;

}  // namespace

std::string sj(const std::string& text) {
  std::string out;
  platform::utf8_to_cp932(text.data(), text.size(), out);
  return out;
}

std::string utf8(const std::string& cp932) {
  std::string out;
  platform::cp932_to_utf8(cp932.data(), cp932.size(), out);
  return out;
}

std::string rows(int top, int bottom) { return test::picture(0, top, 79, bottom); }

void CommandKeysTest::SetUp() {
  TempDrive::SetUp();
  screen::select_text_page(0);
  screen::set_key_table(screen::zorve_key_table());
  std::ifstream in(std::string(ZORVA_EXAMPLES_DIR) + "/ZORVA.CNF", std::ios::binary);
  std::stringstream cnf;
  cnf << in.rdbuf();
  ASSERT_FALSE(cnf.str().empty());
  put("ZORVA.CNF", cnf.str());
  std::strcpy(config::config_path, "ZORVA.CNF");
  config::settings = config::Settings{};
  config::set_ascii_frames(false);
  tool::layout = 0;
  tool::insert_mode = 1;
  tool::edit_position = 7;  // the command of item 0
  tool::shown_label_set = -1;
  menufile::set_up_empty_menu();
}

void CommandKeysTest::TearDown() {
  platform::headless::on_idle(nullptr);
  for (int i = 0; i < ui::kWindowCount; ++i) ui::win_close(i);
  config::set_ascii_frames(false);
  TempDrive::TearDown();
}

void CommandKeysTest::write_menu(const std::string& name, const TestMenu& t) {
  using namespace menufile;
  set_up_empty_menu();
  config::copy_text(menu.file.header.title, kTitleSize, sj(t.title).c_str());
  config::copy_text(menu.file.header.menu_dir, kMenuDirSize, sj(t.dir).c_str());
  for (size_t i = 0; i < t.items.size() && i < kItemCount; ++i) {
    config::copy_text(menu.file.body.item_header[i], kItemHeaderSize, sj(t.items[i].first).c_str());
    config::copy_text(menu.item_command_text[i], kCommandTextSize, sj(t.items[i].second).c_str());
  }
  ASSERT_EQ(save_menu(name.c_str()), 0) << name;
}

std::vector<std::string> CommandKeysTest::file_lines(const std::string& name) const {
  std::string bytes = get(name);
  std::vector<std::string> lines;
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

void CommandKeysTest::then(const std::string& script) {
  steps_.push_back([script] { editor_test::keys(script); });
}

void CommandKeysTest::run(const std::function<void()>& body) {
  size_t next = 0;
  int empty_polls = 0;
  int lead_outs = 0;
  // A step runs at the second poll in a row that finds nothing: a single
  // one may be the key reader looking for the byte after an ESC.
  platform::headless::on_idle([this, &next, &empty_polls, &lead_outs] {
    if (platform::dos_input_status_peek()) return;
    if (++empty_polls < 2) return;
    if (next < steps_.size()) {
      empty_polls = 0;
      steps_[next++]();
    } else if (empty_polls >= kLeadOutPolls) {
      if (lead_outs == 0) ADD_FAILURE() << "the program still waits after the last step:\n" << rows(0, 24);
      empty_polls = 0;
      editor_test::keys(lead_outs++ % 2 == 0 ? "<ESC>" : "<F3>");
    }
  });
  body();
  platform::headless::on_idle(nullptr);
  EXPECT_EQ(next, steps_.size()) << "steps left over";
  steps_.clear();
}

void CommandKeysTest::run_zorve(const std::vector<std::string>& args) {
  std::vector<std::string> texts = {"ZORVE"};
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  run([&] { EXPECT_EQ(tool::run_zorve(static_cast<int>(texts.size()), argv.data()), 1); });
}

}  // namespace cmdkeys_test
