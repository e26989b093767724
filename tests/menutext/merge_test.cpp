// merge BASE OURS THEIRS as git's merge driver runs it: the changes of each
// side taken field by field (a command's parts one by one), the result over
// OURS through the saver; a field changed differently on both sides is a
// conflict that leaves OURS as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "tests/menutext/zorvt_fixture.h"

namespace {

using namespace menufile;

// The texts in which the test menus differ. Whatever else a menu holds, write() sets alike in
// BASE, OURS and THEIRS, so a merge can find changes in these four fields alone.
struct Version {
  const char* title;
  const char* next;
  const char* command1;  // item 1's command
  const char* header2;   // item 2's header
};

class Merge : public zorvt_test::Zorvt {
 protected:
  // Starts from an empty menu, so nothing of the menu written before is left in the shared `menu`.
  // The texts are copied without a length check and must fit their fields. It returns void because
  // ASSERT_EQ needs that.
  void write(const char* name, const Version& v) {
    set_up_empty_menu();
    std::strcpy(menu.file.header.title, v.title);
    std::strcpy(menu.file.header.menu_dir, "A:\\");
    std::strcpy(menu.file.body.next_menu, v.next);
    std::strcpy(menu.item_command_text[0], v.command1);
    std::strcpy(menu.file.body.item_header[1], v.header2);
    ASSERT_EQ(save_menu((std::string("A:\\") + name).c_str()), 0);
  }
  int merge() { return run({"merge", "A:\\BASE", "A:\\OURS", "A:\\THEIRS"}); }
};

const Version kBase{"Menu", "NEXT", "CD \\A&RUN A&CD \\", "Two"};

TEST_F(Merge, CleanMergesTakeEachSidesChanges) {
  struct Case {
    const char* what;
    Version ours;
    Version theirs;
    Version merged;
  } cases[] = {
      {"different fields", {"Our menu", "NEXT", "CD \\A&RUN A&CD \\", "Two"},
       {"Menu", "LATER", "CD \\A&RUN A&CD \\", "Their two"}, {"Our menu", "LATER", "CD \\A&RUN A&CD \\", "Their two"}},
      {"different parts of a command", {"Menu", "NEXT", "CD \\B&RUN A&CD \\", "Two"},
       {"Menu", "NEXT", "CD \\A&RUN A /X&CD \\", "Two"}, {"Menu", "NEXT", "CD \\B&RUN A /X&CD \\", "Two"}},
      {"the same change on both sides", {"Both", "NEXT", "CD \\A&RUN A&CD \\", "Two"},
       {"Both", "NEXT", "CD \\A&RUN A&CD \\", "Two"}, {"Both", "NEXT", "CD \\A&RUN A&CD \\", "Two"}},
      {"a literal & in a part", {"Menu", "NEXT", "CD \\A&RUN A&&B&CD \\", "Two"},
       {"Menu", "NEXT", "CD \\A&RUN A&CD \\D", "Two"}, {"Menu", "NEXT", "CD \\A&RUN A&&B&CD \\D", "Two"}},
  };
  // All four files are written anew for each case, since a clean merge replaces OURS. EXPECTED
  // goes through the same saver, so whole files can be compared byte for byte. In the last case
  // OURS splits into `CD \A`, `RUN A&B` and `CD \`; taking && for two separators would give five
  // parts, and the third part that THEIRS changes would no longer line up.
  for (const Case& c : cases) {
    write("BASE", kBase);
    write("OURS", c.ours);
    write("THEIRS", c.theirs);
    write("EXPECTED", c.merged);
    EXPECT_EQ(merge(), 0) << c.what << errors() << printed();
    EXPECT_EQ(printed(), "") << c.what;
    EXPECT_EQ(get("OURS.MNU"), get("EXPECTED.MNU")) << c.what;
  }
}

TEST_F(Merge, AConflictLeavesOursAndNamesTheFields) {
  write("BASE", kBase);
  write("OURS", {"Ours", "NEXT", "CD \\A&RUN A /O&CD \\", "Two"});
  write("THEIRS", {"Theirs", "NEXT", "CD \\A&RUN A /T&CD \\", "Two"});
  // Taken before the merge, to show afterwards that a conflict changes no byte of OURS.
  std::string ours = get("OURS.MNU");
  EXPECT_EQ(merge(), 1);
  EXPECT_EQ(printed(),
            "conflict: title: ours \"Ours\", theirs \"Theirs\" (base \"Menu\")\n"
            "conflict: item 1 command part 2: ours \"RUN A /O\", theirs \"RUN A /T\" (base \"RUN A\")\n");
  EXPECT_EQ(get("OURS.MNU"), ours);
  EXPECT_FALSE(exists("OURS.bak"));
}

// THEIRS is not written here. An unreadable menu gives 1, the same exit code as a conflict, so the
// message has to tell them apart; a missing argument gives 2.
TEST_F(Merge, MenusThatCannotBeReadAreFailures) {
  write("BASE", kBase);
  write("OURS", kBase);
  EXPECT_EQ(merge(), 1);
  EXPECT_NE(errors().find("A:\\THEIRS.MNU: no such menu file"), std::string::npos) << errors();
  EXPECT_EQ(run({"merge", "A:\\BASE", "A:\\OURS"}), 2);
}

}  // namespace
