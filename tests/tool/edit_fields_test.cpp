// The field editors in the running menu tool: where each field is edited
// in both layouts and in which attributes, its name on row 24, the position
// counters, the two directory rules as tables, Enter as the only way into
// the model, f2, f10 and the return to the prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tests/tool/zorve_fixture.h"
#include "tool/zorve_state.h"

namespace tool_test {

namespace {

namespace headless = platform::headless;
using menufile::menu;

// A snapshot of the screen: the text of every row and every attribute.
struct Snapshot {
  std::string row[25];
  uint8_t attr[25][80] = {};
  static Snapshot take() {
    Snapshot s;
    for (int r = 0; r < 25; ++r) {
      s.row[r] = rows(r, r);
      for (int c = 0; c < 80; ++c) s.attr[r][c] = headless::attribute_at(c, r);
    }
    return s;
  }
  // Columns col..col+n-1 of a row (every cell one column of the text).
  std::string cells(int col, int row_index, int n) const { return test_cells(row[row_index], col, n); }
 
  static std::string test_cells(const std::string& line, int col, int n);
};

// Cuts columns out of a row's text, with the widths of the screen
// pictures: ideographs, kana and full-width forms two columns, everything
// else one.
std::string Snapshot::test_cells(const std::string& line, int col, int n) {
  std::string out;
  int at = 0;
  for (size_t i = 0; i < line.size() && at < col + n;) {
    unsigned char b = static_cast<unsigned char>(line[i]);
    size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    if (at >= col) out += line.substr(i, len);
    at += cp >= 0x2E80 && !(cp >= 0xFF61 && cp <= 0xFF9F) ? 2 : 1;
    i += len;
  }
  return out;
}

class EditFields : public ZorveTest {
 protected:
  // The edited menu: texts in every kind of field, items 0 and 10 filled.
  void SetUp() override {
    ZorveTest::SetUp();
    TestMenu m{"TITLE", "A:\\MENUDIR", "NEXT", 5, {}};
    m.items.resize(11);
    m.items[0] = {"HEAD0", "CMD0 ECHO ZERO"};
    m.items[10] = {"HEAD10", "CMD10"};
    write_menu("FIELDS", m);
    menufile::load_menu("FIELDS");
    std::strcpy(menu.item_dir_text[0], "A:\\DIR0");
    menufile::save_menu("FIELDS");
  }
  // Runs FIELDS with the options, goes along the path, snapshots the screen
  // while the field waits and again after leaving it with `leave`, and
  // quits with f3 from the title.
  void look(const std::vector<std::string>& options, const std::string& path, const std::string& leave,
            const std::string& back) {
    std::vector<std::string> args = options;
    args.push_back("FIELDS");
    then([&, path] {
      before = Snapshot::take();
      test::keys(path);
    });
    then([&] {
      editing = Snapshot::take();
      test::keys(leave);
    });
    then([&, back] {
      after = Snapshot::take();
      test::keys(back + "<F3><F3>");
    });
    run(args);
  }
  Snapshot before, editing, after;
};

struct Place {
  const char* what;
  bool full_screen;
  const char* path;     // from the title
  const char* leave;    // a key that moves on
  const char* back;     // from there to the title
  int col, row, width;  // where the field is edited
  const char* text;     // what it shows
  uint8_t edit_attr, shown_attr;
  const char* name;  // on row 24
  int counter_col;   // -1: none
  const char* counter;
};

TEST_F(EditFields, PlacesAttributesNamesAndCountersInBothLayouts) {
  const Place places[] = {
      {"window title", false, "", "<DN>", "<F3>", 14, 2, 30, "TITLE", 0xA1, 0xA5, " ﾀｲﾄﾙ ", -1, ""},
      {"window menu directory", false, "<RET>", "<DN>", "<F3>", 48, 2, 16, "A:\\MENUDIR", 0xA1, 0xA5, "ＤＩＲ", 65,
       "00"},
      {"window next menu", false, "<RET><RET>", "<DN>", "<F3>", 68, 2, 8, "NEXT", 0xA1, 0xA5, "次ﾒﾆｭｰ", -1, ""},
      {"window header 1", false, "<DN>", "<DN>", "<F3>", 5, 3, 20, "HEAD0", 0xE5, 0xE1, "ヘッダ", -1, ""},
      {"window header 11", false, "<DN><U><DN><DN><DN><DN><DN><DN><DN><DN><DN><DN><DN>", "<DN>", "<F3>", 43, 3, 20,
       "HEAD10", 0xE5, 0xE1, "ヘッダ", -1, ""},
      {"full title", true, "", "<DN>", "<F3>", 13, 0, 30, "TITLE", 0xE5, 0xE1, " ﾀｲﾄﾙ ", -1, ""},
      {"full menu directory", true, "<RET>", "<DN>", "<F3>", 47, 0, 18, "A:\\MENUDIR", 0xE5, 0xE1, "ＤＩＲ", 67, "00"},
      {"full next menu", true, "<RET><RET>", "<DN>", "<F3>", 71, 0, 8, "NEXT", 0xE5, 0xE1, "次ﾒﾆｭｰ", -1, ""},
      {"full header 1", true, "<DN>", "<DN>", "<F3>", 5, 2, 20, "HEAD0", 0xE5, 0xE1, "ヘッダ", -1, ""},
      {"full header 11", true, "<DN><U><DN><DN><DN><DN><DN><DN><DN><DN><DN><DN><DN>", "<DN>", "<F3>", 45, 2, 20,
       "HEAD10", 0xE5, 0xE1, "ヘッダ", -1, ""},
  };
  for (const Place& p : places) {
    look(p.full_screen ? std::vector<std::string>{"/F"} : std::vector<std::string>{}, p.path, p.leave, p.back);
    std::string text = std::string(p.text) + std::string(p.width - std::strlen(p.text), ' ');
    EXPECT_EQ(editing.cells(p.col, p.row, p.width), text) << p.what;
    EXPECT_EQ(editing.attr[p.row][p.col], p.edit_attr) << p.what;
    EXPECT_EQ(editing.attr[p.row][p.col + p.width - 1], p.edit_attr) << p.what;
    EXPECT_NE(editing.attr[p.row][p.col + p.width], p.edit_attr) << p.what;
    EXPECT_EQ(editing.cells(0, 24, 6), std::string(p.name)) << p.what;
    EXPECT_EQ(editing.attr[24][0], 0xC5) << p.what;
    EXPECT_EQ(after.cells(p.col, p.row, p.width), text) << p.what;
    EXPECT_EQ(after.attr[p.row][p.col], p.shown_attr) << p.what;
    if (p.counter_col >= 0) {
      EXPECT_EQ(editing.cells(p.counter_col, p.row, 2), p.counter) << p.what;
      // The counter stays, in the head line's attribute, until the head line
      // is drawn again.
      EXPECT_EQ(after.cells(p.counter_col, p.row, 2), p.counter) << p.what;
      EXPECT_EQ(after.attr[p.row][p.counter_col], before.attr[p.row][p.counter_col]) << p.what;
    }
  }
}

struct Row23Place {
  const char* what;
  bool full_screen;
  const char* path;
  const char* back;  // from the header of item 1 to the title
  const char* row23;  // the field and the cells right of it
  const char* name;
  int column_col, column_row;
  const char* preview;  // the item's second column while edited
  const char* column_after;
};

TEST_F(EditFields, DirectoryAndCommandOnRow23InBothLayouts) {
  std::string dir_row = "A:\\DIR0" + std::string(71, ' ') + "00";
  std::string command_row = "CMD0 ECHO ZERO" + std::string(63, ' ') + "000";
  const Row23Place places[] = {
      {"window directory", false, "<DN><RET>", "<F3>", dir_row.c_str(), "ＤＩＲ", 26, 3, "A:\\DIR0     ", "CMD0 ECHO ZE"},
      {"window command", false, "<DN><RET><RET>", "<F3>", command_row.c_str(), " ｺﾏﾝﾄﾞ", 26, 3, "CMD0 ECHO ZE",
       "CMD0 ECHO ZE"},
      {"full directory", true, "<DN><RET>", "<F3>", dir_row.c_str(), "ＤＩＲ", 26, 2, "A:\\DIR0     ", "CMD0 ECHO ZE"},
      {"full command", true, "<DN><RET><RET>", "<F3>", command_row.c_str(), " ｺﾏﾝﾄﾞ", 26, 2, "CMD0 ECHO ZE",
       "CMD0 ECHO ZE"},
  };
  for (const Row23Place& p : places) {
    look(p.full_screen ? std::vector<std::string>{"/F"} : std::vector<std::string>{}, p.path, "<DN>", p.back);
    bool dir = std::string(p.what).find("directory") != std::string::npos;
    int width = dir ? 77 : 76;
    EXPECT_EQ(editing.row[23], std::string(p.row23) + "\n") << p.what;
    EXPECT_EQ(editing.attr[23][0], 0xE5) << p.what;
    EXPECT_EQ(editing.attr[23][width - 1], 0xE5) << p.what;
    EXPECT_EQ(editing.attr[23][width], 0xE1) << p.what;
    EXPECT_EQ(editing.cells(0, 24, 6), std::string(p.name)) << p.what;
    EXPECT_EQ(editing.cells(p.column_col, p.column_row, 12), p.preview) << p.what;
    EXPECT_EQ(editing.attr[p.column_row][p.column_col], 0xE5) << p.what;
    // Leaving puts row 23 back and the command's first bytes in the column.
    EXPECT_EQ(after.row[23], before.row[23]) << p.what;
    EXPECT_EQ(std::memcmp(after.attr[23], before.attr[23], 80), 0) << p.what;
    EXPECT_EQ(after.cells(p.column_col, p.column_row, 12), p.column_after) << p.what;
    EXPECT_EQ(after.attr[p.column_row][p.column_col], 0xE1) << p.what;
  }
  EXPECT_NE(before.row[23].find("ZORVE V2.54"), std::string::npos);  // the full-screen layout's row 23
}

// Control bytes that the row-23 field does not act on (CTRL+A, HOME,
// CTRL+B) are typed into the text as they are, and shown as their
// pictures; Enter stores them.
TEST_F(EditFields, ControlBytesAreTypedIntoTheDirectoryAndTheCommand) {
  struct Typed {
    const char* what;
    const char* path;  // from the title, with the typing
    const char* back;  // from the field after it, to the title
    const char* row23;
    std::string stored;
    std::string (*field)();
  } cases[] = {
      {"command", "<DN><RET><RET><CLR><01><HOME><02>EDIT.EXE", "<F3>", "␁↑␂EDIT.EXE", "\x01\x1E\x02" "EDIT.EXE",
       [] { return std::string(menu.item_command_text[0]); }},
      {"directory", "<DN><RET><SR><1C><07>", "<F3><F3><F3>", "A:\\DIR0→␇  ", "A:\\DIR0\x1C\x07",
       [] { return std::string(menu.item_dir_text[0]); }},
  };
  for (const Typed& c : cases) {
    look({}, c.path, "<RET>", c.back);
    EXPECT_EQ(editing.cells(0, 23, 11), c.row23) << c.what;
    for (int col = 0; col < 3; ++col) EXPECT_EQ(editing.attr[23][col], 0xE5) << c.what << " " << col;
    EXPECT_EQ(c.field(), c.stored) << c.what;
  }
}

// What Enter did with a text typed into a field: where the cursor went,
// the beeps, and what the model holds.
struct Entered {
  int position = -1;
  int beeps = 0;
  std::string stored;
};

class DirectoryRules : public EditFields {
 protected:
  Entered enter(const std::string& path, const std::string& text, const char* (*field)()) {
    Entered e;
    then(path + "<CLR>" + text + "<RET>");
    then([&] {
      e.position = tool::edit_position;
      e.beeps = headless::beep_count();
      e.stored = field();
      // f3 back to the title, to the prompt, and out.
      const char* out = e.position == 2 ? "<F3><F3><F3>" : e.position == 7 ? "<F3><F3><F3><F3><F3>" : "<F3><F3><F3><F3>";
      test::keys(out);
    });
    run({"FIELDS"});
    return e;
  }
};

struct Rule {
  const char* text;
  bool accepted;
  const char* stored;
};

TEST_F(DirectoryRules, MenuDirectory) {
  const Rule rules[] = {
      {"C:", false, "A:\\MENUDIR"},     {"C:\\", true, "C:\\"},      {"\\TOOLS", true, "\\TOOLS"},
      {"TOOLS", false, "A:\\MENUDIR"},  {"%HOME%", true, "%HOME%"},  {"", false, "A:\\MENUDIR"},
      {"A:TOOLS", false, "A:\\MENUDIR"}, {"%:X", false, "A:\\MENUDIR"},
  };
  for (const Rule& r : rules) {
    int beeps = headless::beep_count();
    Entered e = enter("<RET>", r.text, [] { return static_cast<const char*>(menu.file.header.menu_dir); });
    EXPECT_EQ(e.position, r.accepted ? 3 : 2) << r.text;
    EXPECT_EQ(e.beeps - beeps, r.accepted ? 0 : 1) << r.text;
    EXPECT_EQ(e.stored, r.stored) << r.text;
  }
}

TEST_F(DirectoryRules, ItemDirectory) {
  const Rule rules[] = {
      {"C:\\DOS WORK", true, "C:\\DOS"}, {"", true, ""},          {"%WINDIR%\\X", true, "%WINDIR%\\X"},
      {"%:X", true, "%:X"},             {"\\DOS", true, "\\DOS"}, {"C:", false, "A:\\DIR0"},
      {"DOS", false, "A:\\DIR0"},       {"DOS WORK", false, "A:\\DIR0"}, {"C:DOS", false, "A:\\DIR0"},
  };
  for (const Rule& r : rules) {
    int beeps = headless::beep_count();
    Entered e = enter("<DN><RET>", r.text, [] { return static_cast<const char*>(menu.item_dir_text[0]); });
    EXPECT_EQ(e.position, r.accepted ? 7 : 6) << r.text;
    EXPECT_EQ(e.beeps - beeps, r.accepted ? 0 : 1) << r.text;
    EXPECT_EQ(e.stored, r.stored) << r.text;
  }
}

}  // namespace
}  // namespace tool_test
