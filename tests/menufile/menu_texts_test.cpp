// Slots and pieces: how long texts are cut into numbered pieces and put back
// together, where the counter and the written length stand, and what
// happens when the pieces run out.
#include "menufile/menu_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "menufile/menu_layout.h"
#include "sjis/literal.h"

namespace {

using namespace menufile;

// Holds the packed file image beside the unpacked texts. texts() hands out the arrays themselves,
// so compose_item_texts writes straight into the Model, which must outlive the call.
struct Model {
  MenuFile file{};
  char dir[kItemCount][kDirTextSize]{};
  char command[kItemCount][kCommandTextSize]{};
  ItemTexts texts() { return {dir, command}; }
};

// The letters repeat every 26 bytes while a piece holds 31, so pieces put back in the wrong order
// show up: the second piece starts with 'f', not 'a'.
std::string text_of_length(int n, char first = 'a') {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

// Copies the text with its NUL and leaves the bytes behind it alone. A failed ASSERT returns from
// this helper only, not from the test that called it.
void set(char* field, int size, const std::string& s) {
  ASSERT_LT(s.size(), static_cast<size_t>(size));
  std::memcpy(field, s.c_str(), s.size() + 1);
}

TEST(MenuTexts, PiecesPerLength) {
  // Up to 15 bytes a text fits its 16-byte slot with a NUL and needs no piece. From 16 on it is
  // the length divided by 31, rounded up: 62 gives 2, 63 gives 3, and 496 gives exactly 16.
  struct Case {
    int length, pieces;
  } cases[] = {{0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {62, 2}, {63, 3}, {80, 3}, {496, 16}};
  for (const auto& c : cases) EXPECT_EQ(pieces_for(c.length), c.pieces) << c.length;
}

TEST(MenuTexts, ShortTextsStayInTheirSlots) {
  auto m = std::make_unique<Model>();
  set(m->command[0], kCommandTextSize, "CD \\GAMES");
  set(m->dir[19], kDirTextSize, text_of_length(15));
  std::memset(m->file.body.command_slot[1], 0x55, kSlotSize);  // stale bytes are cleared
  // The flag is stale as well: item 1 has no command here, so storing must clear both its slot and
  // its flag.
  m->file.body.command_in_pieces[1] = 1;
  EXPECT_EQ(store_item_texts(m->file, m->texts(), nullptr), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(m->file.body.command_slot[0]), "CD \\GAMES");
  EXPECT_EQ(std::memcmp(m->file.body.dir_slot[19], text_of_length(15).c_str(), 16), 0);  // with its NUL
  for (int i = 0; i < kItemCount; ++i) {
    EXPECT_EQ(m->file.body.command_in_pieces[i], 0);
    EXPECT_EQ(m->file.body.dir_in_pieces[i], 0);
  }
  EXPECT_EQ(m->file.body.command_slot[1][0], 0);
  EXPECT_EQ(written_length(0), 1242);
}

TEST(MenuTexts, FortyByteCommandTakesPiecesOneAndThree) {
  auto m = std::make_unique<Model>();
  // The fill value shows afterwards which bytes of the piece table the store wrote.
  std::memset(m->file.body.pieces, 0x77, sizeof m->file.body.pieces);
  std::string cmd = text_of_length(40);
  set(m->command[0], kCommandTextSize, cmd);
  // The counter moves on by two for each piece. Forty bytes are cut into 31 and 9, so two pieces
  // leave it at 4, and the written length is 1242 + 4 x 32 = 1370.
  int counter = store_item_texts(m->file, m->texts(), nullptr);
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(written_length(counter), 1370);
  const MenuBody& b = m->file.body;
  EXPECT_EQ(b.command_in_pieces[0], 1);
  // Slots name pieces from 1, so number 3 is pieces[2]. The remaining bytes of the slot are zero
  // and end the list.
  const uint8_t expected_slot[kSlotSize] = {1, 3};
  EXPECT_EQ(std::memcmp(b.command_slot[0], expected_slot, kSlotSize), 0);
  EXPECT_EQ(std::memcmp(b.pieces[0], cmd.data(), 31), 0);
  EXPECT_EQ(std::memcmp(b.pieces[2], cmd.data() + 31, 9), 0);
  EXPECT_EQ(b.pieces[2][9], 0);
  EXPECT_EQ(b.pieces[1][31], 0);  // byte 31 of pieces 2 and 4
  EXPECT_EQ(b.pieces[3][31], 0);
  EXPECT_EQ(static_cast<uint8_t>(b.pieces[0][31]), 0x77);  // a used piece's own byte 31 is kept
  EXPECT_EQ(static_cast<uint8_t>(b.pieces[1][0]), 0x77);   // unused pieces keep their text bytes
  EXPECT_EQ(static_cast<uint8_t>(b.pieces[4][31]), 0x77);
}

TEST(MenuTexts, CommandThenDirectoryItemByItem) {
  auto m = std::make_unique<Model>();
  set(m->command[0], kCommandTextSize, text_of_length(40));
  set(m->dir[0], kDirTextSize, text_of_length(80, 'A'));
  set(m->command[1], kCommandTextSize, text_of_length(16));
  set(m->command[2], kCommandTextSize, text_of_length(496));
  // One counter runs through all the texts, the command before the directory within an item. Item
  // 0 takes 1 and 3 for its command and 5, 7 and 9 for its directory, item 1 takes 11, and item 2
  // takes 13 to 43. That is 22 pieces, so the counter ends at 44.
  EXPECT_EQ(store_item_texts(m->file, m->texts(), nullptr), 2 * (2 + 3 + 1 + 16));
  const MenuBody& b = m->file.body;
  EXPECT_EQ(b.dir_slot[0][0], 5);
  EXPECT_EQ(b.dir_slot[0][2], 9);
  EXPECT_EQ(b.dir_slot[0][3], 0);
  EXPECT_EQ(b.command_slot[1][0], 11);
  EXPECT_EQ(b.command_slot[2][0], 13);
  // With 16 numbers there is no room for a closing zero, so a reader must also stop at the end of
  // the slot.
  EXPECT_EQ(b.command_slot[2][15], 43);  // sixteen pieces fill the slot
}

TEST(MenuTexts, StoredTextsComposeBackUnchanged) {
  const std::string kanji = "漢字のコマンド"_sj;
  // The lengths lie around the limits of the slot (15, 16) and of a piece (31, 32, 93). The kanji
  // text is 42 bytes of double-byte characters, so the cut after byte 31 splits a character, which
  // must come back whole.
  const std::string samples[] = {"", "x", text_of_length(15), text_of_length(16), text_of_length(31),
                                 text_of_length(32), text_of_length(93), kanji + kanji + kanji, text_of_length(496)};
  for (const std::string& s : samples) {
    auto m = std::make_unique<Model>();
    auto back = std::make_unique<Model>();
    for (int i = 0; i < kItemCount; ++i) {
      // Only items 0, 8 and 16 get a command, which keeps each sample within the 128 pieces: at 42
      // bytes the directories take 40 and the commands 6. A sample too long for a directory leaves
      // the directories empty.
      if (s.size() < kCommandTextSize) set(m->command[i], kCommandTextSize, i % 8 == 0 ? s : "");
      if (s.size() < kDirTextSize) set(m->dir[i], kDirTextSize, s);
    }
    store_item_texts(m->file, m->texts(), nullptr);
    compose_item_texts(m->file, back->texts());
    for (int i = 0; i < kItemCount; ++i) {
      EXPECT_STREQ(back->command[i], m->command[i]) << s.size();
      EXPECT_STREQ(back->dir[i], m->dir[i]) << s.size();
    }
  }
}

TEST(MenuTexts, CountingFindsTheFirstTextThatNoLongerFits) {
  auto m = std::make_unique<Model>();
  for (int i = 0; i < 8; ++i) set(m->command[i], kCommandTextSize, text_of_length(496));  // 128 pieces
  // Starting from 99 proves that the call itself sets -1 when all the texts fit.
  int first_over = 99;
  EXPECT_EQ(count_pieces(m->texts(), &first_over), 128);
  EXPECT_EQ(first_over, -1);
  set(m->dir[9], kDirTextSize, text_of_length(15));  // still in its slot
  set(m->dir[10], kDirTextSize, text_of_length(16));
  EXPECT_EQ(count_pieces(m->texts(), &first_over), 129);
  // Texts are numbered in storing order, twice the item for its command and one more for its
  // directory, so the directory of item 10 is 21.
  EXPECT_EQ(first_over, 21);
  EXPECT_TRUE(text_spot(first_over).directory);
  EXPECT_EQ(text_spot(first_over).item, 10);
}

TEST(MenuTexts, TextsBeyondThePieceTableAreStoredEmptyAndReported) {
  auto m = std::make_unique<Model>();
  // Seven of these commands take 112 pieces, and the shorter one set next takes 15, which makes
  // 127 and leaves a single piece.
  for (int i = 0; i < 8; ++i) set(m->command[i], kCommandTextSize, text_of_length(490));  // 16 each
  set(m->command[7], kCommandTextSize, text_of_length(460));  // 15 pieces: one left over
  set(m->dir[8], kDirTextSize, text_of_length(80));           // 3: does not fit
  set(m->dir[9], kDirTextSize, text_of_length(20));           // 1: fits
  set(m->command[10], kCommandTextSize, "short");
  set(m->dir[11], kDirTextSize, text_of_length(20));          // 1: no piece left
  // Stale slot contents of a refused text must not survive.
  std::memset(m->file.body.dir_slot[8], 200, kSlotSize);
  bool refused[kTextCount];
  int counter = store_item_texts(m->file, m->texts(), refused);
  EXPECT_EQ(counter, kMaxCounter);
  EXPECT_LE(written_length(counter), kImageSize);
  // The refused texts are the directories of items 8 and 11, numbered 2 x 8 + 1 and 2 x 11 + 1. A
  // refusal takes no pieces and does not end the pass, so the directory of item 9 between them
  // still gets the last one.
  for (int t = 0; t < kTextCount; ++t) EXPECT_EQ(refused[t], t == 17 || t == 23) << t;
  const MenuBody& b = m->file.body;
  EXPECT_EQ(b.dir_in_pieces[8], 0);
  EXPECT_EQ(b.dir_slot[8][0], 0);
  // The 128th piece has the number 2 x 127 + 1 = 255, the largest a slot byte can hold.
  EXPECT_EQ(b.dir_slot[9][0], 255);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.command_slot[10]), "short");
  for (int i = 0; i < kItemCount; ++i) {  // only odd numbers, each named once
    for (const uint8_t* slot : {b.command_slot[i], b.dir_slot[i]}) {
      bool in_pieces = slot == b.command_slot[i] ? b.command_in_pieces[i] : b.dir_in_pieces[i];
      // Only slots flagged as holding pieces are scanned, because the others hold text, whose
      // bytes may be even. The scan ends at a zero or at the end of the slot.
      for (int k = 0; in_pieces && k < kSlotSize && slot[k]; ++k) EXPECT_EQ(slot[k] % 2, 1);
    }
  }
}

TEST(MenuTexts, HostileSlotsNeverOverfillTheTexts) {
  auto m = std::make_unique<Model>();
  std::memset(m->file.body.pieces, 'p', sizeof m->file.body.pieces);  // no NUL anywhere
  // Each directory slot now names piece 1 sixteen times, which would give 496 bytes, so the
  // directory has to be cut at 80.
  std::memset(m->file.body.dir_slot, 1, sizeof m->file.body.dir_slot);
  std::memset(m->file.body.command_slot, 255, sizeof m->file.body.command_slot);
  // A flag of 7 must count as set just as 1 does.
  std::memset(m->file.body.dir_in_pieces, 7, sizeof m->file.body.dir_in_pieces);
  std::memset(m->file.body.command_in_pieces, 1, sizeof m->file.body.command_in_pieces);
  // A zero as the first number means no pieces, so the text comes back empty although its flag is
  // set.
  m->file.body.dir_slot[3][0] = 0;
  m->file.body.dir_in_pieces[4] = 0;  // a text slot without a NUL
  compose_item_texts(m->file, m->texts());
  EXPECT_EQ(std::strlen(m->dir[0]), 80u);
  EXPECT_EQ(std::strlen(m->command[0]), 496u);
  EXPECT_STREQ(m->dir[3], "");
  // Without a NUL the reading stops at the end of the 16-byte slot and does not run on into the
  // bytes behind it.
  EXPECT_EQ(std::strlen(m->dir[4]), 16u);
}

TEST(MenuTexts, CutDirectoryNeverEndsOnHalfACharacter) {
  auto m = std::make_unique<Model>();
  // The leading single byte puts the kanji at odd distances, so that the 80-byte limit falls
  // inside a character.
  std::string piece = "a" + std::string("漢字漢字漢字漢字漢字漢字漢字漢"_sj);  // 31 bytes
  ASSERT_EQ(piece.size(), 31u);
  for (int n = 1; n <= 3; ++n) std::memcpy(m->file.body.pieces[n - 1], piece.data(), 31);
  // Numbers 1 to 3 name pieces[0] to pieces[2], 93 bytes in all, and the zero after them ends the
  // list.
  const uint8_t slot[kSlotSize] = {1, 2, 3};
  char out[kDirTextSize];
  compose_text(m->file, slot, 1, out, kDirTextSize);
  // 62 bytes, then "a" and 8 kanji fit 79 bytes; the ninth would end at 81.
  EXPECT_EQ(std::strlen(out), 79u);
}

}  // namespace
