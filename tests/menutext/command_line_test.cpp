// The command line: commands, options and their errors, --help and
// --version, host paths and DOS paths, standard output in UTF-8 or
// Shift-JIS, and where build writes without -o.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"
#include "zorva/version.h"

namespace {

using namespace menufile;

class CommandLine : public zorvt_test::Zorvt {
 protected:
  // Each test starts with a menu saved as MAIN.MNU on drive A:, titled in Japanese so that the
  // output encoding can be told apart. The base set-up has to run first, and the model is emptied
  // because it is shared between tests.
  void SetUp() override {
    Zorvt::SetUp();
    set_up_empty_menu();
    std::strcpy(menu.file.header.title, "メニュー"_sj);
    ASSERT_EQ(save_menu("A:\\MAIN"), 0);
  }
};

TEST_F(CommandLine, WrongCommandLinesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "a command is missing"},
      {{"list", "MAIN"}, "unknown command 'list'"},
      {{"show", "--utf8", "A:\\MAIN"}, "unknown option '--utf8'"},
      {{"show"}, "show takes one menu file"},
      {{"show", "A:\\MAIN", "A:\\MAIN"}, "show takes one menu file"},
      {{"check", "A:\\MAIN", "A:\\X"}, "check takes one menu file"},
      {{"build", "-o"}, "option '-o' needs a menu file"},
      {{"build"}, "build takes one text file"},
  };
  for (const Case& c : cases) {
    // Status 2 is for a command line that is wrong in itself. A file that cannot be read or a text
    // that cannot be built gives 1 from show and build.
    EXPECT_EQ(run(c.args), 2) << c.message;
    EXPECT_EQ(errors(), "zorvt: " + c.message + "\nTry 'zorvt --help'.\n");
    // The two outputs are joined so that one comparison proves both are empty.
    EXPECT_EQ(printed() + written(), "");
  }
}

TEST_F(CommandLine, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), 0);
  // Only the first line is fixed; the rest of the help may change without breaking this test.
  EXPECT_EQ(printed().rfind("Usage: zorvt COMMAND [OPTION]... FILE...\n", 0), 0u);
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(printed(), std::string("zorvt (ZORVA) ") + zorva::kVersion + "\n");
}

TEST_F(CommandLine, ShowWritesUtf8OrShiftJis) {
  EXPECT_EQ(run({"show", "A:\\MAIN"}), 0);
  // The newlines on both sides make the match a whole line, so a title inside some other field
  // would not pass.
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"), std::string::npos);  // UTF-8 in this source
  EXPECT_NE(written().find("\nname = \"MAIN.MNU\"\n"), std::string::npos);
  EXPECT_EQ(run({"show", "--sjis", "--no-name", "A:\\MAIN"}), 0);
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"_sj), std::string::npos);
  // The search has no newline in front, so the name may not turn up at all, even on the first
  // line.
  EXPECT_EQ(written().find("name ="), std::string::npos);
}

TEST_F(CommandLine, MenusAreHostPathsOrDosPaths) {
  make_dir("sub dir");
  // A copy of MAIN under a long name with a space, so that each spelling below must show the same
  // title.
  put("sub dir/Menu Two.mnu", get("MAIN.MNU"));
  // The spellings are a host path without and with its extension, a DOS path without a root, a
  // long host name, and the short DOS names of that same file. A short name drops the space and
  // keeps six characters before ~1, so "Menu Two" becomes MENUTW~1.
  for (std::string arg : {host("MAIN"), host("MAIN.MNU"), std::string("A:MAIN"), host("sub dir/Menu Two.mnu"),
                          std::string("A:\\SUBDIR~1\\MENUTW~1.MNU")}) {
    EXPECT_EQ(run({"show", arg}), 0) << arg << errors();
    EXPECT_NE(written().find("メニュー"), std::string::npos) << arg;
  }
  // A file that exists but lies outside the mapped drives gets a message of its own, not "no such
  // menu file".
  EXPECT_EQ(run({"show", "/proc/version"}), 1);
  EXPECT_EQ(errors(), "zorvt: /proc/version: not a file on a DOS drive (see ZORVA_DRIVES)\n");
  EXPECT_EQ(run({"show", host("NONE")}), 1);
  // The message names the file that was looked for: the host path as a DOS path, with .MNU added.
  EXPECT_EQ(errors(), "zorvt: A:\\NONE.MNU: no such menu file\n");
}

TEST_F(CommandLine, BuildWritesTheNamedMenuBesideItsText) {
  make_dir("TEXTS");
  put("TEXTS/NEW.TXT", "name = \"NEW\"\ntitle = \"New\"\n");
  // Without -o the menu takes its name from the text's name field and its directory from the text
  // file, hence TEXTS/NEW.MNU.
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NEW.TXT"}), 0) << errors();
  // The length is given because the literal holds a NUL, at which std::string would otherwise
  // stop. The first byte is layout 9.
  EXPECT_EQ(get("TEXTS/NEW.MNU").substr(0, 5), std::string("\x09New\0", 5));
  // Both forms carry the value in the same argument, unlike the separate -o used elsewhere. They
  // also win over the name in the text.
  for (std::string option : {"-oA:\\O1", "--output=A:\\O2"}) {
    EXPECT_EQ(run({"build", option, "A:\\TEXTS\\NEW.TXT"}), 0) << option << errors();
  }
  EXPECT_TRUE(exists("O1.MNU"));
  EXPECT_TRUE(exists("O2.MNU"));
  put("TEXTS/NONAME.TXT", "title = \"New\"\n");
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NONAME.TXT"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\TEXTS\\NONAME.TXT: the text names no menu; give -o MENU\n");
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NONE.TXT", "-o", "A:\\X"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\TEXTS\\NONE.TXT: No such file or directory\n");
  // A text that cannot be read must not leave an empty menu behind.
  EXPECT_FALSE(exists("X.MNU"));
}

}  // namespace
