// check and map on a tree of menus made for them: a missing next menu and
// item menu, missing directories, loops, an orphan, a menu that cannot be
// read, one whose texts overfill the pieces, links that are not followed,
// and the runtime's command line with its options; also the walk's name
// rules and the commands that start the runtime.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menutext/menu_links.h"
#include "menutext/path_texts.h"
#include "tests/menutext/zorvt_fixture.h"

namespace {

using namespace menufile;
using zorvt_test::MenuImage;

// One item of a menu for menu_at(). An empty `dir` leaves the item without a directory of its own.
struct Item {
  const char* header;
  const char* dir;
  const char* command;
};

// Builds the same tree before each test, so a test that adds a menu to A:\MENUS also adds to what
// check can report as unreached.
class Tree : public zorvt_test::Zorvt {
 protected:
  void SetUp() override {
    Zorvt::SetUp();
    // A:\GAMES and A:\NOWHERE are named by the menus below but not made, because check has to find
    // them missing.
    make_dir("MENUS");
    make_dir("TOOLS");
    make_dir("SUBS");
    make_dir("MENUS/BROKEN.MNU");  // a directory where a menu should be
    // Each item tries another kind of link. Item 1 has options around the menu name and starts the
    // runtime in its second part; its menu is found in A:\MENUS although the item's directory is
    // A:\TOOLS. Item 5 finds SUB2 in its own directory, A:\SUBS. Items 4, 6 and 8 give notes
    // instead of links, and item 7 starts another program, so it gives neither.
    menu_at("A:\\MENUS\\MAIN", "Main", "A:\\MENUS", "MAIN2",
            {{"Tools", "A:\\TOOLS", "CD \\TOOLS&ZORVA /H=A:\\HIS TOOLS /F"},
             {"Games", "A:\\GAMES", "zorva.exe games"},
             {"Lost", "", "ZORVA LOST"},
             {"Variable", "", "ZORVA %MENU%"},
             {"Sub", "A:\\SUBS", "A:\\ZORVA\\ZORVA.COM \"/S300=BLANK X\" SUB2 /R"},
             {"Elsewhere", "Q:\\APPS", "ZORVA Q:\\X"},
             {"Editor", "", "ZORVE MAIN"},
             {"Runtime alone", "", "ZORVA"}});
    // Item 1 leads back to MAIN, which makes a loop through a next menu and a command together.
    menu_at("A:\\MENUS\\MAIN2", "Main 2", "A:\\MENUS", "MAIN3",
            {{"Back", "", "ZORVA MAIN"}, {"Full", "", "ZORVA FULL"}});
    menu_at("A:\\MENUS\\MAIN3", "Main 3", "A:\\NOWHERE", "MISSING", {{"Broken", "", "ZORVA BROKEN"}});
    menu_at("A:\\MENUS\\TOOLS", "Tools", "A:\\", "", {{"Games", "", "ZORVA GAMES"}});
    // The next menu is the menu itself, the shortest loop there is.
    menu_at("A:\\MENUS\\GAMES", "Games", "A:\\", "GAMES", {});
    menu_at("A:\\SUBS\\SUB2", "Sub", "A:\\", "", {});
    // No menu names OLD, so check lists it as an orphan.
    menu_at("A:\\MENUS\\OLD", "Old", "A:\\", "", {});
    // Nine commands of 496 bytes, all from the same sixteen pieces, as no
    // saver writes them: the menu tool cannot save it again.
    MenuImage full;
    MenuImage::put(full.file.header.title, kTitleSize, "Full");
    MenuImage::put(full.file.header.menu_dir, kMenuDirSize, "A:\\");
    std::vector<int> numbers;
    std::vector<std::string> texts;
    // 16 pieces of 31 bytes make a command of 496 bytes.
    for (int k = 1; k <= 16; ++k) {
      numbers.push_back(k);
      texts.push_back(std::string(31, 'f'));
    }
    // The file holds 16 pieces in all, but saved apart the nine commands would need 9 x 16 = 144.
    // Eight of them fill the 128 exactly, which is why check names item 9.
    for (int i = 0; i < 9; ++i) full.piece_text(i, false, numbers, texts);
    // Written as raw bytes, because save_menu() could not produce this file.
    put("MENUS/FULL.MNU", full.bytes());
  }

  // Saves a menu under `path`, given without its extension. The position in `items` sets the item
  // number, so the first entry is item 1. Texts are copied without a length check and must fit
  // their fields.
  void menu_at(const char* path, const char* title, const char* dir, const char* next, std::vector<Item> items) {
    set_up_empty_menu();
    std::strcpy(menu.file.header.title, title);
    std::strcpy(menu.file.header.menu_dir, dir);
    std::strcpy(menu.file.body.next_menu, next);
    for (size_t i = 0; i < items.size(); ++i) {
      std::strcpy(menu.file.body.item_header[i], items[i].header);
      std::strcpy(menu.item_dir_text[i], items[i].dir);
      std::strcpy(menu.item_command_text[i], items[i].command);
    }
    ASSERT_EQ(save_menu(path), 0) << path;
  }
};

TEST_F(Tree, CheckReportsEveryFindingOnALineOfItsOwn) {
  EXPECT_EQ(run({"check", "A:\\MENUS\\MAIN"}), 1);
  // Findings are grouped by menu, in the order in which the walk first reaches the menus: items
  // before the next menu. So LOST, named by item 3 of MAIN, comes before the loop in GAMES, though
  // item 1 leads there. The seven menus read are MAIN, TOOLS, GAMES, SUB2, MAIN2, FULL and MAIN3;
  // GAMES counts once though two menus link to it, and the orphan OLD is not counted.
  EXPECT_EQ(printed(),
            "A:\\MENUS\\MAIN.MNU: item 2 directory: error: the directory A:\\GAMES does not exist\n"
            "A:\\MENUS\\MAIN.MNU: item 6 directory: note: drive Q: is not mapped; Q:\\APPS is not checked\n"
            "A:\\MENUS\\MAIN.MNU: item 4 command: note: the menu %MENU% names an environment variable; it is not "
            "followed\n"
            "A:\\MENUS\\MAIN.MNU: item 6 command: note: drive Q: is not mapped; Q:\\X.MNU is not followed\n"
            "A:\\MENUS\\MAIN.MNU: item 8 command: note: ZORVA without a menu name is not followed\n"
            "A:\\MENUS\\MAIN.MNU: item 3 command: error: the menu A:\\MENUS\\LOST.MNU does not exist\n"
            "A:\\MENUS\\GAMES.MNU: next menu: note: returns to A:\\MENUS\\GAMES.MNU, which is already on this chain\n"
            "A:\\MENUS\\MAIN2.MNU: item 1 command: note: returns to A:\\MENUS\\MAIN.MNU, which is already on this "
            "chain\n"
            "A:\\MENUS\\FULL.MNU: item 9 command: error: the texts need 144 pieces and a menu file holds 128: the "
            "menu tool cannot save this menu\n"
            "A:\\MENUS\\MAIN3.MNU: directory: error: the directory A:\\NOWHERE does not exist\n"
            "A:\\MENUS\\MAIN3.MNU: item 1 command: error: the menu A:\\MENUS\\BROKEN.MNU cannot be read: Permission "
            "denied\n"
            "A:\\MENUS\\MAIN3.MNU: next menu: error: the menu A:\\MENUS\\MISSING.MNU does not exist\n"
            "A:\\MENUS\\OLD.MNU: note: no menu of this tree reaches it\n"
            "7 menus read, 6 errors, 7 notes\n");
  EXPECT_EQ(errors(), "");
}

TEST_F(Tree, MapDrawsTheTreeWithItsBrokenLinks) {
  // Broken links further down do not make map fail; the exit code stays 0.
  EXPECT_EQ(run({"map", "A:\\MENUS\\MAIN"}), 0);
  // "(loop)" marks a menu already on the chain that leads here, "(above)" one drawn before on
  // another branch. GAMES is both: its next menu loops to itself, and item 2 of MAIN finds it
  // drawn under TOOLS. A next menu keeps the indent of the menu it follows, so a long chain does
  // not drift to the right. Items whose commands are not followed have no line.
  EXPECT_EQ(printed(),
            "A:\\MENUS\\MAIN.MNU  Main\n"
            "  1 Tools, part 2 -> A:\\MENUS\\TOOLS.MNU  Tools\n"
            "    1 Games -> A:\\MENUS\\GAMES.MNU  Games\n"
            "    next -> A:\\MENUS\\GAMES.MNU  (loop)\n"
            "  2 Games -> A:\\MENUS\\GAMES.MNU  (above)\n"
            "  3 Lost -> A:\\MENUS\\LOST.MNU  (missing)\n"
            "  5 Sub -> A:\\SUBS\\SUB2.MNU  Sub\n"
            "next -> A:\\MENUS\\MAIN2.MNU  Main 2\n"
            "  1 Back -> A:\\MENUS\\MAIN.MNU  (loop)\n"
            "  2 Full -> A:\\MENUS\\FULL.MNU  Full\n"
            "next -> A:\\MENUS\\MAIN3.MNU  Main 3\n"
            "  1 Broken -> A:\\MENUS\\BROKEN.MNU  (cannot be read)\n"
            "next -> A:\\MENUS\\MISSING.MNU  (missing)\n");
}

TEST_F(Tree, MapAsAGraphMarksBrokenMenus) {
  EXPECT_EQ(run({"map", "--dot", "A:\\MENUS\\MAIN3"}), 0);
  // Nodes are numbered from the start menu, m0. Backslashes of paths are doubled in the output
  // itself, since DOT reads a single one as an escape. Dashed edges are next menus, and red marks
  // a broken target along with the edge to it.
  EXPECT_EQ(printed(),
            "digraph menus {\n"
            "  node [shape=box];\n"
            "  m0 [label=\"MAIN3.MNU\\nMain 3\", tooltip=\"A:\\\\MENUS\\\\MAIN3.MNU\"];\n"
            "  m1 [label=\"BROKEN.MNU\\n(cannot be read)\", tooltip=\"A:\\\\MENUS\\\\BROKEN.MNU\", color=red, "
            "fontcolor=red, style=dashed];\n"
            "  m2 [label=\"MISSING.MNU\\n(missing)\", tooltip=\"A:\\\\MENUS\\\\MISSING.MNU\", color=red, "
            "fontcolor=red, style=dashed];\n"
            "  m0 -> m1 [label=\"1 Broken\", color=red];\n"
            "  m0 -> m2 [label=\"next\", style=dashed, color=red];\n"
            "}\n");
}

// Here map fails too, unlike with a missing menu further down. No orphans are listed either,
// though A:\MENUS is full of menus that this start does not reach.
TEST_F(Tree, AStartThatCannotBeReadIsTheOnlyError) {
  EXPECT_EQ(run({"check", "A:\\MENUS\\NONE"}), 1);
  EXPECT_EQ(printed(), "A:\\MENUS\\NONE.MNU: error: the menu does not exist\n0 menus read, 1 error, 0 notes\n");
  EXPECT_EQ(run({"map", "A:\\MENUS\\NONE"}), 1);
  EXPECT_EQ(printed(), "A:\\MENUS\\NONE.MNU  (missing)\n");
}

TEST_F(Tree, ADamagedMenuIsAnError) {
  put("MENUS/TORN.MNU", get("MENUS/MAIN.MNU").substr(0, 1000));
  EXPECT_EQ(run({"check", "A:\\MENUS\\TORN"}), 1);
  // Compares the first line alone, as the findings after it depend on what could be loaded.
  // Without any line end, npos + 1 wraps to 0 and the comparison fails on an empty text.
  EXPECT_EQ(printed().substr(0, printed().find('\n') + 1),
            "A:\\MENUS\\TORN.MNU: error: the file is damaged: it is shorter than its texts need (the menu editor "
            "loads what there is, with a warning)\n");
}

// Names are found where the runtime would find them, and two spellings of
// one file are one menu.
TEST(MenuNames, FullPathsOfNamesSeenFromADirectory) {
  // Surplus ".." steps stop at the root, a name with a drive ignores `dir`, and "/" separates like
  // a backslash.
  struct Case {
    const char* dir;
    const char* name;
    const char* path;
  } cases[] = {
      {"A:\\MENUS", "SUB.MNU", "A:\\MENUS\\SUB.MNU"},
      {"A:\\MENUS", "..\\SUB.MNU", "A:\\SUB.MNU"},
      {"A:\\MENUS", "..\\..\\..\\SUB.MNU", "A:\\SUB.MNU"},
      {"A:\\MENUS", ".\\X\\.\\SUB.MNU", "A:\\MENUS\\X\\SUB.MNU"},
      {"A:\\MENUS", "\\ROOT.MNU", "A:\\ROOT.MNU"},
      {"A:\\MENUS", "B:\\X/Y.MNU", "B:\\X\\Y.MNU"},
      {"A:\\", "SUB.MNU", "A:\\SUB.MNU"},
  };
  for (const Case& c : cases) EXPECT_EQ(menutext::full_path(c.dir, c.name), c.path) << c.name;
}

// The last word that is not an option is the menu name, so `/H=A:\HIS FIRST SECOND` gives SECOND.
// Quotes keep a blank inside one word, for options as for names. ZORVA alone still counts as a
// start, with an empty name; the return value tells it from a command that starts something else.
TEST(MenuNames, CommandsThatStartTheRuntime) {
  struct Case {
    const char* part;
    bool runtime;
    const char* name;
  } cases[] = {
      {"ZORVA MAIN", true, "MAIN"},
      {"  zorva.exe sub", true, "sub"},
      {"A:\\ZORVA\\ZORVA.COM /T=A:\\TEMP /H=A:\\HIS MENU2 /F /S300 /R", true, "MENU2"},
      {"ZORVA /H=A:\\HIS FIRST SECOND", true, "SECOND"},
      {"ZORVA A:\\MAIN \"/S300=BLANK X\"", true, "A:\\MAIN"},
      {"ZORVA \"MY MENU\"", true, "MY MENU"},
      {"ZORVA", true, ""},
      {"ZORVE MAIN", false, ""},
      {"ZORVAX MAIN", false, ""},
      {"ECHO ZORVA MAIN", false, ""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so that no name from the case before remains where an empty one is
    // expected.
    std::string name;
    EXPECT_EQ(menutext::runtime_menu_name(c.part, name), c.runtime) << c.part;
    EXPECT_EQ(name, c.name) << c.part;
  }
}

TEST_F(Tree, TwoSpellingsOfOneMenuAreOneMenu) {
  // The next menu differs from the saved name in case, and the command in case and by a "." step;
  // both must be recognised as TWO itself. Loops are notes, so check returns 0.
  menu_at("A:\\MENUS\\TWO", "Two", "A:\\MENUS", "two.mnu", {{"Me", "", "ZORVA A:\\menus\\.\\TWO"}});
  EXPECT_EQ(run({"check", "A:\\MENUS\\TWO"}), 0);
  std::string report = printed();
  // Cuts off the orphans, which start with FULL. They are the seven menus that SetUp() saved in
  // A:\MENUS, and with the two loops they make the 9 notes below.
  EXPECT_EQ(report.substr(0, report.find("A:\\MENUS\\FULL.MNU")),
            "A:\\MENUS\\TWO.MNU: item 1 command: note: returns to A:\\MENUS\\TWO.MNU, which is already on this chain\n"
            "A:\\MENUS\\TWO.MNU: next menu: note: returns to A:\\MENUS\\TWO.MNU, which is already on this chain\n");
  EXPECT_NE(report.find("\n1 menu read, 0 errors, 9 notes\n"), std::string::npos) << report;
}

}  // namespace

namespace {

// map marks a damaged menu (in red as a graph), and map and check show the
// control bytes of menu texts escaped, so that none reaches the terminal.
TEST_F(Tree, DamagedMenusAreMarkedAndControlBytesEscaped) {
  menu_at("A:\\MENUS\\ESC", "Red\x1B[31m\tTab", "A:\\", "TORN", {{"Go\x07", "", "ZORVA LOST"}});
  menu_at("A:\\MENUS\\WHOLE", "Torn", "A:\\", "", {});
  // The title lies before the cut and is still shown, so a damaged menu appears with its name and
  // a mark, unlike a missing one.
  put("MENUS/TORN.MNU", get("MENUS/WHOLE.MNU").substr(0, 1000));
  EXPECT_EQ(run({"map", "A:\\MENUS\\ESC"}), 0);
  EXPECT_EQ(printed(),
            "A:\\MENUS\\ESC.MNU  Red\\u001B[31m\\tTab\n"
            "  1 Go\\u0007 -> A:\\MENUS\\LOST.MNU  (missing)\n"
            "next -> A:\\MENUS\\TORN.MNU  Torn  (damaged)\n");
  // A damaged start can still be drawn, so map returns 0, where a missing start gives 1.
  EXPECT_EQ(run({"map", "--dot", "A:\\MENUS\\TORN"}), 0);
  EXPECT_NE(printed().find("m0 [label=\"TORN.MNU\\nTorn\\n(damaged)\", tooltip=\"A:\\\\MENUS\\\\TORN.MNU\", color=red"),
            std::string::npos)
      << printed();
  EXPECT_EQ(run({"check", "A:\\MENUS\\ESC"}), 1);
  EXPECT_NE(printed().find("A:\\MENUS\\ESC.MNU: item 1 command: error: the menu A:\\MENUS\\LOST.MNU does not exist\n"),
            std::string::npos);
  // Searches the whole report for the raw bytes, wherever a text of the menu might have been
  // printed.
  EXPECT_EQ(printed().find('\x1B'), std::string::npos);
  EXPECT_EQ(printed().find('\x07'), std::string::npos);
}

}  // namespace
