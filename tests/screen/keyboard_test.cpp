// The key reader folds the escape sequences of the installed table into one
// KeyCode; the table travels through the DOS exchange layout.
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "terminal/headless.h"

namespace {

using namespace screen;
using platform::PcKey;
namespace headless = platform::headless;

class Keyboard : public ::testing::Test {
 protected:
  // The order matters: install() brings back DOS's own key table, which the tools' table then
  // replaces.
  void SetUp() override {
    headless::install();
    set_key_table(key_code_table());
  }
};

// A key of the table gives its code and sets the character to 0; a printable gives the code -1 and
// its byte as the character.
TEST_F(Keyboard, KeyCodesUnderTheToolsTable) {
  struct Case {
    void (*press)();
    KeyCode code;
    uint16_t character;
  } cases[] = {
      {[] { headless::press(PcKey::F1); }, 'S', 0},
      {[] { headless::press(PcKey::F6, true); }, 'E', 0},
      {[] { headless::press(PcKey::F10); }, 'Z', 0},
      {[] { headless::press(PcKey::RollUp); }, '6', 0},
      {[] { headless::press(PcKey::RollDown); }, '7', 0},
      {[] { headless::press(PcKey::Ins); }, 'I', 0},
      {[] { headless::press(PcKey::Del); }, 'D', 0},
      {[] { headless::press(PcKey::Up); }, 0x0B, 0},
      {[] { headless::press(PcKey::Left); }, 0x08, 0},
      {[] { headless::press(PcKey::Right); }, 0x0C, 0},
      {[] { headless::press(PcKey::Down); }, 0x0A, 0},
      {[] { headless::press(PcKey::Clr); }, 0x1A, 0},
      {[] { headless::press(PcKey::Home); }, 0x1E, 0},
      {[] { headless::press_return(); }, 0x0D, 0},
      {[] { headless::press_escape(); }, 0x1B, 0},
      {[] { headless::type("S"); }, -1, 'S'},
  };
  for (const auto& c : cases) {
    c.press();
    // The start value 0xFFFF shows that the reader really stores the 0 that goes with a key code.
    uint16_t ch = 0xFFFF;
    EXPECT_EQ(poll_key(&ch), c.code);
    EXPECT_EQ(ch, c.character);
    uint16_t untouched = 0x1234;
    // The second poll proves that one press is used up as a whole, with no bytes of its sequence
    // left over, and that an empty queue leaves the caller's variable as it was.
    EXPECT_EQ(poll_key(&untouched), kNoKey);
    EXPECT_EQ(untouched, 0x1234);
  }
}

TEST_F(Keyboard, HelpTypesNothing) {
  headless::press(PcKey::Help);
  uint16_t ch;
  EXPECT_EQ(poll_key(&ch), kNoKey);
}

// F1 gives 'S' with or without shift, so the state is what tells the two apart. It is checked
// after each poll because it belongs to the key just read.
TEST_F(Keyboard, ShiftStateFollowsTheKey) {
  headless::press(PcKey::F1, true);
  uint16_t ch;
  EXPECT_EQ(poll_key(&ch), 'S');
  EXPECT_EQ(get_shift_state() & 1, 1);
  headless::press(PcKey::F1);
  EXPECT_EQ(poll_key(&ch), 'S');
  EXPECT_EQ(get_shift_state() & 1, 0);
}

// 漢 is 8A BF in CP932. The lead byte comes first, and each byte takes a poll of its own.
TEST_F(Keyboard, KanjiArrivesAsTwoPrintableBytes) {
  headless::type("漢");
  uint16_t ch;
  EXPECT_EQ(poll_key(&ch), -1);
  EXPECT_EQ(ch, 0x8A);
  EXPECT_EQ(poll_key(&ch), -1);
  EXPECT_EQ(ch, 0xBF);
}

TEST_F(Keyboard, CommandKeyDropsPrintables) {
  headless::type("a");
  headless::press(PcKey::F3);
  // The printable is taken from the queue and reported as no key; the reader does not go on to F3
  // within the same call, so a caller has to poll again.
  EXPECT_EQ(poll_command_key(), kNoKey);
  EXPECT_EQ(poll_command_key(), 'U');
}

TEST_F(Keyboard, TableRoundTripCutsEditingKeysToFiveBytes) {
  FunctionKeyTable t{};
  // These 15 characters and their NUL fill a 16-byte entry exactly, and entry 0 keeps them all,
  // while entry 20 is cut from eight characters to five.
  std::strcpy(t.entry[0], "fifteen-bytes!!");
  std::strcpy(t.entry[20], "abcdefgh");
  ASSERT_EQ(set_key_table(t), 0);
  FunctionKeyTable back;
  ASSERT_EQ(get_key_table(&back), 0);
  EXPECT_STREQ(back.entry[0], "fifteen-bytes!!");
  EXPECT_STREQ(back.entry[20], "abcde");

  // The tools' own table has to come back whole, so its editing entries must fit in the five
  // bytes.
  ASSERT_EQ(set_key_table(key_code_table()), 0);
  ASSERT_EQ(get_key_table(&back), 0);
  for (int k = 0; k < kKeyEntries; ++k) EXPECT_STREQ(back.entry[k], key_code_table().entry[k]) << k;
}

// Entries count from 0, so number 3 is F4. For a number out of range both calls return 1, and the
// reading one also empties the caller's buffer, which is why it is filled with 'q' first.
TEST_F(Keyboard, SingleEntriesAndBadKeyNumbers) {
  ASSERT_EQ(set_key_table(3, "\x1bX"), 0);
  char e[16];
  ASSERT_EQ(get_key_table(3, e), 0);
  EXPECT_STREQ(e, "\x1bX");
  headless::press(PcKey::F4);
  EXPECT_EQ(poll_command_key(), 'X');
  e[0] = 'q';
  EXPECT_EQ(get_key_table(32, e), 1);
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(set_key_table(40, "x"), 1);
}

TEST_F(Keyboard, UserTableIsPutBack) {
  headless::install();  // DOS's own table
  FunctionKeyTable user{};
  get_key_table(&user);
  set_key_table(key_code_table());
  set_key_table(user);
  // Both tables start zeroed, so bytes that get_key_table does not write compare equal in the
  // memcmp.
  FunctionKeyTable back{};
  get_key_table(&back);
  EXPECT_EQ(std::memcmp(&back, &user, sizeof user), 0);
  EXPECT_EQ(static_cast<uint8_t>(back.entry[0][0]), 0xFE);
  EXPECT_EQ(std::string(back.entry[0] + 1, 5), " C1  ");
}

}  // namespace
