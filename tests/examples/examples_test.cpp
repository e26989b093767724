// The committed example files are exactly what the system's own code
// writes, and they load: the configuration, the chain of menus and the
// menu.com file through the converter.
#include "examples/example_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "converter/zorvx.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/support/temp_drive.h"

namespace {

using namespace menufile;

std::string committed(const std::string& name) {
  // Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
  // error, so callers have to check for that.
  std::ifstream in(std::string(ZORVA_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Examples : public test_support::TempDrive {
 protected:
  void SetUp() override {
    // The temporary drive must exist before the files are written to it. If writing them fails,
    // the assertion keeps the test body from running.
    TempDrive::SetUp();
    ASSERT_EQ(examples::write_example_files(), 0);
  }
};

TEST_F(Examples, CommittedFilesAreWhatTheCodeWrites) {
  for (const char* name : examples::kFiles) {
    EXPECT_FALSE(committed(name).empty()) << name;
    EXPECT_EQ(get(name), committed(name)) << name << ": run make_examples in examples/ to write it anew";
  }
}

TEST_F(Examples, ConfigurationHasEveryKeyAndTwentyDefinitions) {
  std::strcpy(config::config_path, "ZORVA.CNF");
  // Cleared first, so the 0xA1 below can only have come from the file.
  config::settings.title = 0;
  ASSERT_EQ(config::read_config(), 0);
  EXPECT_EQ(config::settings.title, 0xA1);
  config::read_key_definitions();
  EXPECT_EQ(config::setting_line_count, 13);
  EXPECT_STREQ(config::key_strings[0], "HELP");
  // The indexes count from 0, so 18 and 19 are the last two of the twenty definitions.
  EXPECT_STREQ(config::key_strings[18], "ECHO \"ZORVA\"");
  EXPECT_STREQ(config::key_strings[19], "VER");
}

TEST_F(Examples, MenusFormAChainWithLongCommands) {
  std::vector<std::string> chain;
  std::string name = "MAIN";
  // An empty name ends the chain. The limit of five stops menus that point back at each other, and
  // the comparison below then fails instead of the loop running on.
  while (!name.empty() && chain.size() < 5) {
    ASSERT_EQ(load_menu(name.c_str()), 0) << name;
    chain.push_back(name);
    // Copied out at once, because each load_menu replaces the contents of the shared `menu`.
    name = menu.file.body.next_menu;
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"MAIN", "MAIN2", "MAIN3"}));
  // The loop left the last menu of the chain loaded, so the first one is read again.
  ASSERT_EQ(load_menu("MAIN"), 0);
  EXPECT_EQ(std::string(menu.file.header.title), "メインメニュー"_sj);
  EXPECT_GT(std::strlen(menu.item_command_text[3]), 62u);  // a command of three pieces
  EXPECT_EQ(menu.file.body.command_in_pieces[3], 1);
}

TEST_F(Examples, MenuComFileConverts) {
  // The arguments are writable arrays because argv takes char* and not const char*.
  char a0[] = "ZORVX", a1[] = "MENUCOM.TXT", a2[] = "CONV";
  char* argv[] = {a0, a1, a2, nullptr};
  EXPECT_EQ(converter::run_zorvx(3, argv), 0);
  ASSERT_EQ(load_menu("CONV"), 0);
  EXPECT_STREQ(menu.file.body.next_menu, "CONV2");
  // The two headers state the rule they test: leading blanks are dropped, and full-width letters
  // and digits become half-width.
  EXPECT_STREQ(menu.file.body.item_header[2], "先頭の空白は取れます"_sj);
  EXPECT_STREQ(menu.file.body.item_header[3], "全角のABCと123は半角"_sj);
  ASSERT_EQ(load_menu("CONV2"), 0);
  EXPECT_STREQ(menu.file.body.next_menu, "");
}

}  // namespace
