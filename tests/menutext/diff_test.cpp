// diff: two menus field by field, a command part by part, with the exit
// status of diff(1).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"

namespace {

using namespace menufile;

class Diff : public zorvt_test::Zorvt {
 protected:
  // A menu saved by the saver, after a change to the model.
  void save(const std::string& name, void (*change)()) {
    // Starts from the same menu each time, so two saved files differ only by what change() did.
    // The model is global, which is why a lambda without captures can reach it and be passed as a
    // plain function pointer.
    set_up_empty_menu();
    std::strcpy(menu.file.header.title, "メインメニュー"_sj);
    std::strcpy(menu.file.body.next_menu, "MAIN2");
    std::strcpy(menu.file.body.item_header[0], "エディタ"_sj);
    std::strcpy(menu.item_dir_text[0], "A:\\TOOLS");
    std::strcpy(menu.item_command_text[0], "CD \\TOOLS&EDIT /W&CD \\");
    std::strcpy(menu.item_command_text[4], "ZORVA SUB");
    change();
    // Saving comes last because it packs the item texts into the file's slots and pieces; a later
    // change would not reach the file.
    ASSERT_EQ(save_menu(("A:\\" + name).c_str()), 0);
  }
};

TEST_F(Diff, TheSameMenuIsEqual) {
  save("A", [] {});
  save("B", [] {});
  EXPECT_EQ(run({"diff", "A:\\A", "A:\\B"}), 0);
  // As with diff(1), equal menus print nothing and give status 0.
  EXPECT_EQ(printed(), "");
}

TEST_F(Diff, EachChangedFieldIsOneLine) {
  save("A", [] {});
  save("B", [] {
    std::strcpy(menu.file.header.title, "メインメニュー２"_sj);
    // Only the first byte is cleared, so the field reads as empty while four old bytes remain.
    // They are reported as kept bytes from offset 114, one past the start of the field.
    menu.file.body.next_menu[0] = 0;  // "AIN2" stays behind the NUL
    set_menu_colour(2);
    // Parts are compared by position: the second changes, the fourth is new, and the first and
    // third are equal and so not listed.
    std::strcpy(menu.item_command_text[0], "CD \\TOOLS&EDIT /W /N&CD \\&EXIT");
    std::strcpy(menu.file.body.item_header[2], "新しい項目"_sj);
    // With a doubled & the command is reported whole and not part by part.
    std::strcpy(menu.item_command_text[4], "ZORVA SUB&&X");
  });
  EXPECT_EQ(run({"diff", "A:\\A", "A:\\B"}), 1);
  EXPECT_EQ(printed(),
            "title: \"メインメニュー\" -> \"メインメニュー２\"\n"
            "next_menu: \"MAIN2\" -> \"\"\n"
            "colour: 5 -> 2\n"
            "item 1 command part 2: \"EDIT /W\" -> \"EDIT /W /N\"\n"
            "item 1 command part 4: (none) -> \"EXIT\"\n"
            "item 3 header: \"\" -> \"新しい項目\"\n"
            "item 5 command: \"ZORVA SUB\" -> \"ZORVA SUB&&X\"\n"
            "kept bytes: 4 differ, the first at offset 114\n"_sj);
}

TEST_F(Diff, AnOldLayoutAndBytesThatNoFieldShowsDiffer) {
  save("A", [] {});
  std::string file = get("A.MNU");
  // The older layout is made by setting the first byte to 8 and leaving out the three bytes at
  // offsets 110 to 112, so everything from 113 on moves forward by three.
  put("OLD.MNU", std::string(1, '\x08') + file.substr(1, 109) + file.substr(113));  // version 8
  EXPECT_EQ(run({"diff", "A:\\OLD.MNU", "A:\\A.MNU"}), 1);
  // Fields are compared by meaning and not by offset, so the moved bytes add no further lines.
  EXPECT_EQ(printed(), "layout: 8 -> 9\n");
  // Only the copy in memory is changed and then saved under another name, so A.MNU stays as the
  // menu to compare with.
  file[40] = 'x';  // after the title's NUL
  put("KEPT.MNU", file);
  EXPECT_EQ(run({"diff", "A:\\A", "A:\\KEPT"}), 1);
  EXPECT_EQ(printed(), "kept bytes: 1 differ, the first at offset 40\n");
}

TEST_F(Diff, AMenuThatCannotBeReadIsTrouble) {
  save("A", [] {});
  // Status 2 keeps a failed comparison apart from 1, which means that the menus differ. Here show
  // would give 1 for the same missing file.
  EXPECT_EQ(run({"diff", "A:\\A", "A:\\NONE"}), 2);
  EXPECT_EQ(errors(), "zorvt: A:\\NONE.MNU: no such menu file\n");
  // A missing second menu is a usage error, and it shares status 2 with the unreadable file.
  EXPECT_EQ(run({"diff", "A:\\A"}), 2);
  EXPECT_EQ(errors(), "zorvt: diff takes two menu files\nTry 'zorvt --help'.\n");
}

}  // namespace
