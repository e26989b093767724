// Insert, delete, hold and paste in the running menu tool: the order of
// the items in memory and in the registered file, the edit buffer after
// each key, the held item carried into the next menu, and the refusal on
// the last item.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/text.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/edit_menu.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;
using menufile::menu;

// One item as three texts; "" for an empty item.
std::string item(int i) {
  return std::string(menu.file.body.item_header[i]) + "|" + menu.item_dir_text[i] + "|" + menu.item_command_text[i];
}

std::vector<std::string> items() {
  std::vector<std::string> out;
  for (int i = 0; i < 20; ++i) out.push_back(item(i));
  return out;
}

// Items as "H3|\D3|C3" for the numbers given, "||" for 0.
std::vector<std::string> numbered(const std::vector<int>& numbers) {
  std::vector<std::string> out;
  for (int n : numbers) {
    out.push_back(n == 0 ? "||" : "H" + std::to_string(n) + "|\\D" + std::to_string(n) + "|C" + std::to_string(n));
  }
  return out;
}

std::vector<int> one_to_twenty() {
  std::vector<int> v;
  for (int n = 1; n <= 20; ++n) v.push_back(n);
  return v;
}

// Keys from the title to the header of an item.
std::string to_header(int i) {
  std::string keys = "<DN>";
  for (int k = 0; k < i; ++k) keys += "<DN>";
  return keys;
}

class EditItems : public ZorveTest {
 protected:
  void SetUp() override {
    ZorveTest::SetUp();
    tool::held_item = {};
    write_items("ITEMS", "NEXTONE");
    write_items("NEXTONE", "", 100);
  }
  // A menu whose item i is H(i+1+base), \D(i+1+base), C(i+1+base).
  static void write_items(const char* name, const char* next, int base = 0) {
    menufile::set_up_empty_menu();
    std::strcpy(menu.file.header.title, name);
    std::strcpy(menu.file.header.menu_dir, "A:\\");
    std::strcpy(menu.file.body.next_menu, next);
    for (int i = 0; i < 20; ++i) {
      std::string n = std::to_string(i + 1 + base);
      std::strcpy(menu.file.body.item_header[i], ("H" + n).c_str());
      std::strcpy(menu.item_dir_text[i], ("\\D" + n).c_str());
      std::strcpy(menu.item_command_text[i], ("C" + n).c_str());
    }
    ASSERT_EQ(menufile::save_menu(name), 0);
  }
  // Items of a menu file as it is now on the drive.
  static std::vector<std::string> items_in_file(const char* name) {
    menufile::load_menu(name);
    return items();
  }
};

TEST_F(EditItems, InsertOnItem5ShiftsTheRestAndLosesTheLast) {
  std::vector<std::string> seen;
  std::string field;
  then(to_header(5) + "<F6>");
  then([&] {
    seen = items();
    field = test::picture(5, 8, 24, 8);  // the header of item 5 (row 3 + 5) as the field shows it
    test::keys("<F1><F3><F3><F3>");
  });
  run({"ITEMS"});
  std::vector<std::string> want = numbered({1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  EXPECT_EQ(seen, want);
  EXPECT_EQ(field, "H6                  \n");  // the edit buffer keeps its text
  EXPECT_EQ(items_in_file("ITEMS"), want);
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(EditItems, DeleteThenPasteGivesBackTheOrder) {
  std::vector<std::string> after_delete, after_paste;
  std::string field;
  then(to_header(5) + "<F7>");
  then([&] {
    after_delete = items();
    field = test::picture(5, 8, 24, 8);
    test::keys("<F9>");
  });
  then([&] {
    after_paste = items();
    test::keys("<F3><F3><F3>");
  });
  run({"ITEMS"});
  EXPECT_EQ(after_delete, numbered({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0}));
  EXPECT_EQ(field, "H7                  \n");  // the edit buffer holds the item now there
  EXPECT_EQ(after_paste, numbered(one_to_twenty()));
}

TEST_F(EditItems, DeleteOnACommandReloadsTheFieldOnRow23) {
  std::string field_after_delete, field_after_insert;
  then(to_header(2) + "<RET><RET><F7>");
  then([&] {
    field_after_delete = rows(23, 23).substr(0, 4);
    test::keys("<F6>");
  });
  then([&] {
    field_after_insert = rows(23, 23).substr(0, 4);
    test::keys("<F3><F3><F3><F3><F3>");
  });
  run({"ITEMS"});
  EXPECT_EQ(field_after_delete, "C4  ");
  EXPECT_EQ(field_after_insert, "    ");  // insert empties the command being edited
}

TEST_F(EditItems, PasteOnItem19ReplacesIt) {
  std::vector<std::string> seen;
  then(to_header(2) + "<F8>" + "<U><U><U>");  // hold item 2, then up to the header of item 19
  then([&] {
    EXPECT_EQ(tool::edit_position, 62);
    test::keys("<F9>");
  });
  then([&] {
    seen = items();
    test::keys("<F3><F3><F3>");
  });
  run({"ITEMS"});
  std::vector<int> order = one_to_twenty();
  order[19] = 3;
  EXPECT_EQ(seen, numbered(order));
}

TEST_F(EditItems, PasteBeforeAnyDeleteOrHoldInsertsAnEmptyItem) {
  std::vector<std::string> seen;
  then(to_header(5) + "<F9>");
  then([&] {
    seen = items();
    test::keys("<F3><F3><F3>");
  });
  run({"ITEMS"});
  EXPECT_EQ(seen, numbered({1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST_F(EditItems, InsertOnTheLastItemOnlyBeeps) {
  std::vector<std::string> seen;
  then("<DN><U><F6>");
  then([&] {
    seen = items();
    test::keys("<F3><F3><F3>");
  });
  run({"ITEMS"});
  EXPECT_EQ(seen, numbered(one_to_twenty()));
  EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(EditItems, HeldItemIsCarriedIntoTheNextMenu) {
  then(to_header(3) + "<F8><F3><F8>");  // hold item 3, back to the title, on to NEXTONE
  then([&] {
    EXPECT_EQ(std::string(tool::menu_name), "NEXTONE");
    EXPECT_EQ(tool::stack_depth, 1);
    test::keys(to_header(0) + "<F9><F1><F3><F3><F3>");
  });
  run({"ITEMS"});
  std::vector<std::string> want = numbered({4, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
                                            114, 115, 116, 117, 118, 119});
  EXPECT_EQ(items_in_file("NEXTONE"), want);
  EXPECT_EQ(items_in_file("ITEMS"), numbered(one_to_twenty()));  // nothing was registered there
}

}  // namespace
}  // namespace tool_test
