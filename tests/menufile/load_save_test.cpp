// Loading and saving menu files on a temporary drive: the three layouts, the
// colour rule, the written length and the backup, the messages on row 23,
// the pieces running out, and files of every length.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "config/settings.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/menufile/menu_drive.h"

namespace {

using namespace menufile;
namespace headless = platform::headless;

// The struct in memory has the same layout as a version 9 file, so its first n bytes can serve as
// a file.
std::string bytes_of(const MenuFile& m, size_t n = kImageSize) {
  return std::string(reinterpret_cast<const char*>(&m), n);
}

// Clears the whole field first, because tests compare files byte for byte and old text after the
// NUL would show. A text that leaves no room for its NUL ends only this helper, with the test
// marked failed and the field unchanged.
void set(char* field, size_t size, const std::string& s) {
  ASSERT_LT(s.size(), size);
  std::memset(field, 0, size);
  std::memcpy(field, s.data(), s.size());
}

// The alphabet repeats every 26 letters while a piece holds 31, so neighbouring pieces differ and
// a swap of two would show.
std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

using MenuFiles = menufile_test::MenuDrive;

TEST_F(MenuFiles, ShortTextsGiveTheBaseLength) {
  set(menu.file.header.title, kTitleSize, "メインメニュー"_sj);
  set(menu.item_command_text[0], kCommandTextSize, "DIR /W");
  set(menu.item_dir_text[19], kDirTextSize, "A:\\BIN");
  ASSERT_EQ(save_menu("MAIN"), 0);
  std::string file = get("MAIN.MNU");
  // The pieces start at offset 1241, and with none in use the file ends one byte after that point.
  ASSERT_EQ(file.size(), 1242u);
  EXPECT_EQ(file[0], 9);
  EXPECT_EQ(file.substr(1, 14), "メインメニュー"_sj);
  EXPECT_EQ(file.substr(879, 7), std::string("DIR /W\0", 7));
  // Directory slots start at 559 and are 16 bytes each, so item 20's is at 863 and the command
  // slots follow at 879.
  EXPECT_EQ(file.substr(559 + 16 * 19, 6), "A:\\BIN");
  EXPECT_EQ(file.substr(1199, 40), std::string(40, '\0'));  // every in-pieces flag 0
  // The file holds the colour code and then 0xFF. The 0xFF belongs to the file only, as the next
  // check shows.
  EXPECT_EQ(file.substr(1239, 2), "\x05\xFF");
  EXPECT_EQ(menu.file.body.colour[1], 0);  // back to 0 in memory
  EXPECT_TRUE(message_cleared());
  EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(MenuFiles, LongCommandTakesOddPieces) {
  // 40 letters are too long for a 16-byte slot and split into 31 and 9.
  std::string cmd = letters(40);
  set(menu.item_command_text[0], kCommandTextSize, cmd);
  ASSERT_EQ(save_menu("MAIN"), 0);
  std::string file = get("MAIN.MNU");
  // Two texts pieces use up numbers 1 to 4, so the length is 1242 + 4 * 32 = 1370.
  ASSERT_EQ(file.size(), 1370u);
  EXPECT_EQ(file[1219], 1);
  // The slot now holds piece numbers instead of text: 1, 3 and a closing 0. The flag at 1219 tells
  // the two uses apart.
  EXPECT_EQ(file.substr(879, 3), std::string("\x01\x03\x00", 3));
  EXPECT_EQ(file.substr(1241, 31), cmd.substr(0, 31));
  EXPECT_EQ(file.substr(1241 + 64, 10), cmd.substr(31) + std::string(1, '\0'));
  EXPECT_EQ(file[1241 + 32 + 31], 0);   // byte 31 of piece 2
  EXPECT_EQ(file[1241 + 96 + 31], 0);   // and of piece 4, the file's last byte
}

TEST_F(MenuFiles, SaveMakesTheBackupOfTheOldFile) {
  set(menu.file.header.title, kTitleSize, "first");
  ASSERT_EQ(save_menu("MAIN"), 0);
  EXPECT_FALSE(exists("MAIN.bak"));  // a new menu has nothing to copy
  std::string first = get("MAIN.MNU");
  set(menu.file.header.title, kTitleSize, "second");
  // With or without the extension this is the same file, so the second save must back up the
  // first.
  ASSERT_EQ(save_menu("MAIN.MNU"), 0);
  EXPECT_EQ(get("MAIN.bak"), first);
  EXPECT_EQ(get("MAIN.MNU").substr(1, 6), "second");
  ASSERT_EQ(save_menu("OTHER.DAT"), 0);  // a name with an extension is used as it is
  EXPECT_TRUE(exists("OTHER.DAT"));
}

TEST_F(MenuFiles, LoadAddsTheExtensionAndComposesTexts) {
  // 200 letters need seven pieces, six full ones and 14 letters more. The directory below is 80
  // bytes, the longest a field holds.
  std::string cmd = letters(200);
  set(menu.item_command_text[5], kCommandTextSize, cmd);
  set(menu.item_dir_text[5], kDirTextSize, "A:\\" + letters(77));
  set(menu.file.body.next_menu, kNameSize, "MAIN2");
  set(menu.file.body.item_header[5], kItemHeaderSize, "ゲーム"_sj);
  set_menu_colour(3);
  ASSERT_EQ(save_menu("MAIN"), 0);
  // Emptying the model makes sure that what is checked below came from the file.
  set_up_empty_menu();
  ASSERT_EQ(load_menu("main"), 0);
  EXPECT_STREQ(menu.item_command_text[5], cmd.c_str());
  EXPECT_EQ(std::string(menu.item_dir_text[5]), "A:\\" + letters(77));
  EXPECT_STREQ(menu.file.body.next_menu, "MAIN2");
  EXPECT_EQ(default_colour, 3);
  EXPECT_EQ(menu_highlight, 0x65);
  EXPECT_EQ(menu.file.body.colour[0], 3);
  EXPECT_EQ(menu.file.body.colour[1], 0);
  EXPECT_TRUE(message_cleared());
}

// The low byte counts only when the high byte is 0xFF, so 0xA1 with 0x00 gives 5. With 0xFF, 0x0B
// gives 3, its low three bits, but 0x1F still gives 5.
TEST_F(MenuFiles, ColourRuleOnLoad) {
  struct Case {
    uint8_t low, high;
    int code;
  } cases[] = {{0xA1, 0x00, 5}, {0x03, 0xFF, 3}, {0x0B, 0xFF, 3}, {0x1F, 0xFF, 5}, {0x05, 0x00, 5}};
  for (const auto& c : cases) {
    MenuFile m{};
    m.header.version = 9;
    m.body.colour[0] = c.low;
    m.body.colour[1] = c.high;
    put("C.MNU", bytes_of(m, kBaseLength));
    ASSERT_EQ(load_menu("C"), 0);
    EXPECT_EQ(default_colour, c.code);
    EXPECT_EQ(menu_highlight, highlight_of(c.code));
  }
}

TEST_F(MenuFiles, MissingFileGivesAnEmptyMenuInTheLastColour) {
  set(menu.file.header.title, kTitleSize, "old");
  set(menu.item_command_text[0], kCommandTextSize, "old");
  set_menu_colour(2);
  ASSERT_EQ(save_menu("OLD"), 0);
  ASSERT_EQ(load_menu("OLD"), 0);
  // A missing file returns -1 yet is no error to the user: no message, no beep, and no file made.
  // The colour of the menu loaded before stays.
  EXPECT_EQ(load_menu("NEW"), -1);
  EXPECT_STREQ(menu.file.header.title, "");
  EXPECT_STREQ(menu.item_command_text[0], "");
  EXPECT_EQ(menu.file.header.version, 9);
  EXPECT_EQ(menu.file.body.colour[0], 2);
  EXPECT_TRUE(message_cleared());
  EXPECT_EQ(headless::beep_count(), 0);
  EXPECT_FALSE(exists("NEW.MNU"));
}

TEST_F(MenuFiles, RowTwentyThreeIsClearedInTheDataColour) {
  config::settings.data = 0x41;
  ASSERT_EQ(save_menu("MAIN"), 0);
  EXPECT_EQ(headless::attribute_at(0, 23), 0x41);
  // Column 68 is the last cell cleared, so the message area is 69 cells wide.
  EXPECT_EQ(headless::attribute_at(68, 23), 0x41);
  EXPECT_EQ(headless::attribute_at(69, 23), 0xE1);  // the 70th cell is not the message's
}

TEST_F(MenuFiles, OldLayoutsBecomeVersionNine) {
  // A version 9 file to compare with, and its body.
  set(menu.file.header.title, kTitleSize, "古いメニュー"_sj);
  set(menu.file.header.menu_dir, kMenuDirSize, "A:\\OLD");
  set(menu.item_command_text[0], kCommandTextSize, letters(50));
  set(menu.file.body.item_header[0], kItemHeaderSize, "item");
  ASSERT_EQ(save_menu("NEW9"), 0);
  std::string v9 = get("NEW9.MNU");
  // The version 9 header is 1 version byte, 31 of title and 81 of directory, so the body starts at
  // 113.
  std::string body = v9.substr(113);
  // Version 8 has a directory of 78 bytes, which puts the body at 110. The unnumbered layout has
  // no version byte and a directory of 64, which puts it at 95.
  std::string v8 = std::string(1, '\x08') + v9.substr(1, 31) + std::string("A:\\OLD") + std::string(72, '\0') + body;
  std::string unnumbered = v9.substr(1, 31) + std::string("A:\\OLD") + std::string(58, '\0') + body;
  ASSERT_EQ(v8.size(), 110 + body.size());
  ASSERT_EQ(unnumbered.size(), 95 + body.size());
  for (const std::string& old : {v8, unnumbered}) {
    put("OLD.MNU", old);
    set_up_empty_menu();
    ASSERT_EQ(load_menu("OLD"), 0);
    EXPECT_EQ(std::string(menu.file.header.title), "古いメニュー"_sj);
    EXPECT_STREQ(menu.file.header.menu_dir, "A:\\OLD");
    EXPECT_EQ(std::string(menu.item_command_text[0]), letters(50));
    ASSERT_EQ(save_menu("OLD"), 0);
    // The saver writes version 9 only, so both old files must come out equal to the one saved
    // directly.
    EXPECT_EQ(get("OLD.MNU"), v9);
  }
}

TEST_F(MenuFiles, OldDirectoryFieldsEndWhereTheirLayoutEnds) {
  // Version 8: a directory of 78 bytes without NUL; the next bytes are the body's.
  std::string v8 = std::string(1, '\x08') + std::string(31, 'T') + std::string(78, 'D') + "NEXT" +
                   std::string(20, '\0');
  put("V8.MNU", v8);
  ASSERT_EQ(load_menu("V8"), 0);
  // The title fills its 31 bytes without a NUL, so the loader gives up the last one to end the
  // string. The directory loses nothing, as the field in memory is longer than the old one.
  EXPECT_EQ(std::string(menu.file.header.title), std::string(30, 'T'));
  EXPECT_EQ(std::string(menu.file.header.menu_dir), std::string(78, 'D'));
  EXPECT_STREQ(menu.file.body.next_menu, "NEXT");
  std::string unnumbered = std::string(31, 'T') + std::string(64, 'D') + "NEXT" + std::string(20, '\0');
  put("U.MNU", unnumbered);
  ASSERT_EQ(load_menu("U"), 0);
  EXPECT_EQ(std::string(menu.file.header.menu_dir), std::string(64, 'D'));
  EXPECT_STREQ(menu.file.body.next_menu, "NEXT");
}

TEST_F(MenuFiles, UnknownBytesOfACompleteFileSurvive) {
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  MenuFile m{};
  for (size_t i = 0; i < sizeof m; ++i) image_bytes(m)[i] = static_cast<uint8_t>(random());
  m.header.version = 9;
  set(m.header.title, kTitleSize, "T");
  set(m.header.menu_dir, kMenuDirSize, "D");
  set(m.body.next_menu, kNameSize, "N");
  // The text fields are zeroed past their text, so random bytes remain only where the menu code
  // gives them no meaning.
  for (auto& h : m.body.item_header) set(h, kItemHeaderSize, "H");
  // Items 0-9: commands in pieces 1, 3, ... (two pieces each); the rest in slots.
  for (int i = 0; i < kItemCount; ++i) {
    std::memset(m.body.command_slot[i], 0, kSlotSize);
    std::memset(m.body.dir_slot[i], 0, kSlotSize);
    m.body.dir_in_pieces[i] = 0;
    m.body.command_in_pieces[i] = i < 10 ? 1 : 0;
    if (i < 10) {
      // Item 0 gets pieces 1 and 3, item 9 gets 37 and 39. These are the numbers the saver hands
      // out itself, without which the files could not match. Piece n is element n - 1 of the
      // array.
      m.body.command_slot[i][0] = static_cast<uint8_t>(4 * i + 1);
      m.body.command_slot[i][1] = static_cast<uint8_t>(4 * i + 3);
      std::memset(m.body.pieces[4 * i], 'x', kPieceText);
      std::memset(m.body.pieces[4 * i + 2], 'y', kPieceText);
    }
  }
  m.body.colour[0] = 4;
  m.body.colour[1] = 0xFF;
  std::string original = bytes_of(m);
  put("FULL.MNU", original);
  ASSERT_EQ(load_menu("FULL"), 0);
  EXPECT_EQ(std::string(menu.item_command_text[0]), std::string(31, 'x') + std::string(31, 'y'));
  EXPECT_EQ(menu.file.body.last_byte, m.body.last_byte);
  ASSERT_EQ(save_menu("FULL"), 0);
  std::string saved = get("FULL.MNU");
  // Ten commands of two pieces use numbers up to 40, so the length is 1242 + 40 * 32 = 2522.
  ASSERT_EQ(saved.size(), static_cast<size_t>(written_length(40)));
  // Every byte as it was up to the written length, but the last byte of each
  // piece after a used one, which the saver sets to 0.
  std::string expected = original.substr(0, saved.size());
  for (int n = 2; n <= 40; n += 2) expected[1241 + 32 * (n - 1) + 31] = 0;
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(get("FULL.bak"), original);
  EXPECT_EQ(menu.file.body.last_byte, m.body.last_byte);  // kept in memory, beyond the written length
}

TEST_F(MenuFiles, TooManyPiecesAreRefusedAndTouchNothing) {
  set(menu.file.header.title, kTitleSize, "v1");
  ASSERT_EQ(save_menu("MAIN"), 0);
  // The second save is there to make a backup, so that both files can be checked after the
  // refusal.
  ASSERT_EQ(save_menu("MAIN"), 0);
  std::string file = get("MAIN.MNU");
  std::string backup = get("MAIN.bak");
  // 496 letters fill 16 pieces of 31, so eight commands take all 128.
  for (int i = 0; i < 8; ++i) set(menu.item_command_text[i], kCommandTextSize, letters(496));  // 128 pieces
  set(menu.item_dir_text[8], kDirTextSize, letters(16));  // the 129th
  set(menu.file.header.title, kTitleSize, "v2");
  // The count has to be checked before the backup is made, or the refused save would already have
  // replaced it.
  EXPECT_EQ(save_menu("MAIN"), -1);
  EXPECT_EQ(get("MAIN.MNU"), file);
  EXPECT_EQ(get("MAIN.bak"), backup);
  EXPECT_EQ(headless::beep_count(), 1);
  // The message counts items from 1, so index 8 is item 9.
  EXPECT_EQ(row23().rfind("メニューファイルの容量を超えています（項目9のディレクトリ）", 0), 0u) << row23();
  set(menu.item_dir_text[8], kDirTextSize, letters(15));  // back in its slot: the table is full, and fits
  EXPECT_EQ(save_menu("MAIN"), 0);
  EXPECT_EQ(get("MAIN.MNU").size(), static_cast<size_t>(written_length(kMaxCounter)));
  EXPECT_EQ(load_menu("MAIN"), 0);
  EXPECT_EQ(std::string(menu.item_command_text[7]), letters(496));
  EXPECT_EQ(std::string(menu.item_dir_text[8]), letters(15));
}

TEST_F(MenuFiles, CreateFailureShowsTheNumberAndThePath) {
  put("RO.MNU", "x");
  // The read-only file makes the save fail with error 13, permission denied, which the message
  // shows before the name.
  set_mode("RO.MNU", 0444);
  EXPECT_EQ(save_menu("RO"), -1);
  EXPECT_EQ(row23().rfind("メニューファイル生成エラー 13 RO.MNU", 0), 0u) << row23();
  EXPECT_EQ(headless::beep_count(), 1);
  // The 0xFF mark must be gone from memory after a failed save too.
  EXPECT_EQ(menu.file.body.colour[1], 0);
  EXPECT_EQ(get("RO.MNU"), "x");
}

TEST_F(MenuFiles, FilesOfEveryLengthLoadSafely) {
  std::mt19937 random(11);
  std::string noise(11200, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Lengths up to 1400 are tried one by one, which covers the header, the slots and the start of
  // the pieces. The step of 13 after that shares no factor with 32, so the cuts fall at every
  // offset within a piece.
  for (size_t n = 0; n <= noise.size(); n += n < 1400 ? 1 : 13) {
    std::string file = noise.substr(0, n);
    // The first byte goes round the version 9, version 8 and unnumbered layouts. Both steps leave
    // 1 when divided by 3, so the round never sticks on one layout.
    if (n > 0) file[0] = "\x09\x08\x00"[n % 3];
    put("BAD.MNU", file);
    int r = load_menu("BAD");
    ASSERT_EQ(r, 0) << n;
    ASSERT_EQ(menu.file.header.version, 9);
    // Each limit is the field's size less its NUL, which noise without any NUL must not break.
    ASSERT_LE(std::strlen(menu.file.header.title), 30u);
    ASSERT_LE(std::strlen(menu.file.header.menu_dir), 80u);
    ASSERT_LE(std::strlen(menu.file.body.next_menu), 12u);
    ASSERT_LE(default_colour, 7);
    for (int i = 0; i < kItemCount; ++i) {
      ASSERT_LE(std::strlen(menu.item_dir_text[i]), 80u);
      ASSERT_LE(std::strlen(menu.item_command_text[i]), 496u);
      ASSERT_LE(std::strlen(menu.file.body.item_header[i]), 20u);
    }
    // Saving is slower than loading, so only every 89th length is also saved.
    if (n % 89 != 0) continue;
    int pieces = count_pieces(menu.texts(), nullptr);
    int saved = save_menu("OUT");
    // Noise can chain the same pieces into many texts, so the loaded model may need more than 128
    // and must then be refused.
    if (pieces > kMaxPieces) {
      EXPECT_EQ(saved, -1);
      continue;
    }
    ASSERT_EQ(saved, 0) << n;
    // Each piece of text uses up two numbers, hence twice the count.
    EXPECT_EQ(get("OUT.MNU").size(), static_cast<size_t>(written_length(2 * pieces)));
  }
}

}  // namespace
