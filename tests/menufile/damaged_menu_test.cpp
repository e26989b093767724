// Damaged menu files: every file the writers make, of every length they
// make, loads without a word; a file that holds less than its layout and
// its slots say (empty, cut inside the header, a piece chain running past
// the end) loads as far as it goes with a warning that names it and its
// backup; and the question whether a save would put a copy of it over a
// longer backup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menufile/skeleton_menu.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/menufile/menu_drive.h"

namespace {

using namespace menufile;
namespace headless = platform::headless;

void set(char* field, size_t size, const std::string& s) {
  std::memset(field, 0, size);
  std::memcpy(field, s.data(), s.size() < size ? s.size() : size - 1);
}

// Texts that take `pieces` pieces in all: commands of 496 bytes (16
// pieces each), then one of `last_length`(r) bytes for the rest.
void fill_pieces(int pieces, int (*last_length)(int r)) {
  set_up_empty_menu();
  set(menu.file.header.title, kTitleSize, "T");
  int item = 0;
  for (; pieces >= 16; pieces -= 16, ++item) set(menu.item_command_text[item], kCommandTextSize, std::string(496, static_cast<char>('a' + item)));
  if (pieces > 0) set(menu.item_dir_text[item], kDirTextSize, std::string(last_length(pieces), 'z'));
}

int fills_its_last_piece(int r) { return 31 * r < 80 ? 31 * r : 80; }      // no NUL in the last piece
int one_byte_in_its_last_piece(int r) { return r == 1 ? 16 : 31 * (r - 1) + 1; }

class DamagedMenus : public menufile_test::MenuDrive {
 protected:
  static bool quiet() { return message_cleared() && headless::beep_count() == 0; }
};

TEST_F(DamagedMenus, EveryLengthTheWritersMakeLoadsWithoutAWord) {
  // Directories hold at most three pieces, so the remainder takes a command
  // where it needs more.
  for (auto last : {fills_its_last_piece, one_byte_in_its_last_piece}) {
    for (int pieces = 0; pieces <= kMaxPieces; ++pieces) {
      fill_pieces(pieces, last);
      if (pieces % 16 > 2) {
        int item = pieces / 16;
        menu.item_dir_text[item][0] = 0;
        int r = pieces % 16;
        int length = last == fills_its_last_piece ? 31 * r : 31 * (r - 1) + 1;
        set(menu.item_command_text[item], kCommandTextSize, std::string(length, 'z'));
      }
      ASSERT_EQ(count_pieces(menu.texts(), nullptr), pieces);
      ASSERT_EQ(save_menu("MAIN"), 0) << pieces;
      ASSERT_EQ(get("MAIN.MNU").size(), static_cast<size_t>(written_length(2 * pieces)));
      headless::install();
      ASSERT_EQ(load_menu("MAIN"), 0) << pieces;
      EXPECT_FALSE(last_loaded().damaged) << pieces << " pieces";
      EXPECT_TRUE(quiet()) << pieces << " pieces: " << row23();
    }
  }
  uint8_t skeleton[kSkeletonLength];
  build_skeleton_menu(skeleton, sizeof skeleton, "A:\\");
  put("SKEL.MNU", std::string(reinterpret_cast<char*>(skeleton), sizeof skeleton));
  headless::install();
  ASSERT_EQ(load_menu("SKEL"), 0);
  EXPECT_FALSE(last_loaded().damaged);
  EXPECT_TRUE(quiet()) << row23();
}

TEST_F(DamagedMenus, ShortFilesWarnAndLoadAsFarAsTheyGo) {
  // A good file: the title, three commands of 496 bytes in pieces 1-95
  // (odd numbers), 4314 bytes.
  fill_pieces(48, fills_its_last_piece);
  const std::string title = "壊れたメニュー"_sj;
  set(menu.file.header.title, kTitleSize, title);
  ASSERT_EQ(save_menu("GOOD"), 0);
  std::string good = get("GOOD.MNU");
  ASSERT_EQ(good.size(), 4314u);
  int last_text_end = 1241 + 32 * (95 - 1) + 31;  // piece 95 holds 31 bytes of text and no NUL
  std::string v8 = std::string(1, '\x08') + good.substr(1, 31) + std::string(78, '\0') + good.substr(113);
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    std::string title;  // what the model holds after the load
    size_t command_2;   // the length of item 3's command then
  } cases[] = {
      {"empty", "", true, "", 0},
      {"cut inside the header", good.substr(0, 20), true, title, 0},
      {"cut just before the first piece", good.substr(0, 1240), true, title, 0},
      {"torn at a page: item 3's pieces past 89 are gone", good.substr(0, 4096), true, title, 13 * 31},
      {"cut inside the last piece's text", good.substr(0, last_text_end - 1), true, title, 495},
      {"cut right after the last piece's text", good.substr(0, last_text_end), false, title, 496},
      {"as written", good, false, title, 496},
      {"longer than written", good + std::string(6000, '\0'), false, title, 496},
      {"version 8, torn inside piece 87", v8.substr(0, 4000), true, title, 11 * 31 + 10},
      {"version 8, whole", v8, false, title, 496},
  };
  for (bool with_backup : {false, true}) {
    for (const Case& c : cases) {
      headless::install();
      put("MENU.MNU", c.bytes);
      if (with_backup) put("MENU.bak", good);
      ASSERT_EQ(load_menu("MENU"), 0) << c.what;
      EXPECT_EQ(last_loaded().damaged, c.damaged) << c.what;
      EXPECT_EQ(last_loaded().length, static_cast<long>(c.bytes.size())) << c.what;
      EXPECT_EQ(std::string(menu.file.header.title), c.title) << c.what;
      EXPECT_EQ(std::strlen(menu.item_command_text[2]), c.command_2) << c.what;
      std::string warning = with_backup ? "メニューファイルが壊れています MENU.MNU（MENU.bak あり）"
                                        : "メニューファイルが壊れています MENU.MNU";
      if (c.damaged) {
        EXPECT_EQ(row23().rfind(warning + " ", 0), 0u) << c.what << ": " << row23();
        EXPECT_EQ(headless::beep_count(), 1) << c.what;
      } else {
        EXPECT_TRUE(quiet()) << c.what << ": " << row23();
      }
    }
  }
}

TEST_F(DamagedMenus, ASaveWouldRiskOnlyALongerBackupOfTheDamagedFile) {
  fill_pieces(0, fills_its_last_piece);
  ASSERT_EQ(save_menu("WHOLE"), 0);
  std::string whole = get("WHOLE.MNU");
  struct Case {
    const char* what;
    std::string file;  // the menu file, "" for none
    int backup;        // bytes in MENU.bak, -1 for none
    const char* saved_as;
    bool at_risk;
  } cases[] = {
      {"damaged, longer backup", "torn", 4314, "MENU", true},
      {"damaged, backup as long", "torn", 4, "MENU", false},
      {"damaged, no backup", "torn", -1, "MENU", false},
      {"damaged, saved under another name", "torn", 4314, "OTHER", false},
      {"whole, longer backup", whole, 9000, "MENU", false},
      {"no file", "", 4314, "MENU", false},
  };
  for (const Case& c : cases) {
    erase("MENU.MNU");
    erase("MENU.bak");
    if (!c.file.empty()) put("MENU.MNU", c.file);
    if (c.backup >= 0) put("MENU.bak", std::string(c.backup, 'g'));
    load_menu("MENU");
    EXPECT_EQ(backup_at_risk(c.saved_as), c.at_risk) << c.what;
  }
  // Once the damaged file has been saved whole, nothing is at risk any more.
  put("MENU.MNU", "torn");
  put("MENU.bak", whole);
  load_menu("MENU");
  ASSERT_TRUE(backup_at_risk("MENU"));
  ASSERT_EQ(save_menu("MENU"), 0);
  EXPECT_FALSE(backup_at_risk("MENU"));
  EXPECT_EQ(get("MENU.bak"), "torn");
}

}  // namespace
