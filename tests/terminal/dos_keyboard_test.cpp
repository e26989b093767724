// The DOS keyboard: what the special keys type through the function-key
// table, the label skip, the shift state, and UTF-8 text as CP932 bytes.
#include "terminal/dos_keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "terminal/headless.h"

namespace {

using platform::PcKey;

std::string drain() {
  std::string out;
  while (platform::dos_input_status_peek()) out += static_cast<char>(platform::dos_read_byte());
  return out;
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::install(); }
};

TEST_F(Keyboard, DefaultTableTypesEscapeLetters) {
  platform::type_key(PcKey::F1, false);
  EXPECT_EQ(drain(), "\x1bS");
  platform::type_key(PcKey::F10, true);
  EXPECT_EQ(drain(), "\x1bZ");
  EXPECT_EQ(platform::bios_shift_state() & 1, 1);
  platform::type_key(PcKey::Up, false);
  EXPECT_EQ(drain(), "\x0b");
  EXPECT_EQ(platform::bios_shift_state() & 1, 0);
}

TEST_F(Keyboard, InstalledTableDecidesWhatKeysType) {
  uint8_t table[platform::kKeyTableBytes] = {};
  const uint8_t f1[] = {0xFE, 'L', 'A', 'B', 'E', 'L', 'd', 'i', 'r', '\r', 0};
  std::memcpy(table, f1, sizeof f1);           // f1: a label, then "dir\r"
  std::memcpy(table + 16 * 10, "\x1bX", 2);    // SHIFT+f1 without a label
  std::memcpy(table + 320 + 6 * 2, "\x1bI", 2);  // INS
  platform::dos_write_key_table(0, table);
  platform::type_key(PcKey::F1, false);
  EXPECT_EQ(drain(), "dir\r");
  platform::type_key(PcKey::F1, true);
  EXPECT_EQ(drain(), "\x1bX");
  platform::type_key(PcKey::Ins, false);
  EXPECT_EQ(drain(), "\x1bI");
  platform::type_key(PcKey::Help, false);  // an empty entry types nothing
  EXPECT_EQ(drain(), "");
}

TEST_F(Keyboard, SingleKeySlotsReadAndWrite) {
  uint8_t slot[16] = {'a', 'b', 0};
  platform::dos_write_key_table(2, slot);  // f2
  uint8_t back[16] = {};
  platform::dos_read_key_table(2, back);
  EXPECT_STREQ(reinterpret_cast<char*>(back), "ab");
  uint8_t home[6] = {'h', 0};
  platform::dos_write_key_table(31, home);  // HOME, the 31st key
  platform::type_key(PcKey::Home, false);
  EXPECT_EQ(drain(), "h");
}

TEST_F(Keyboard, TypedTextArrivesAsCp932) {
  platform::headless::type("aｶ漢");
  EXPECT_EQ(drain(), "a\xB6\x8A\xBF");
  EXPECT_EQ(platform::headless::beep_count(), 0);
  platform::headless::type("😀b");  // no CP932 form: a beep, and it is dropped
  EXPECT_EQ(drain(), "b");
  EXPECT_EQ(platform::headless::beep_count(), 1);
}

// Every character is stored as a code whose lead byte the PC-98 screen
// takes: where CP932 has the character twice, the code in the screen's
// rows; the JIS forms of an input method get CP932's code.
TEST_F(Keyboard, TypedCharactersAreStoredInTheScreensRows) {
  struct Case {
    const char* typed;
    const char* stored;
    int beeps;
  } cases[] = {
      {"髙", "\xEE\xE0", 0},       // IBM kanji: the NEC-selected row, not 0xFBFC
      {"﨑", "\xED\x95", 0},       // not 0xFAB1
      {"①", "\x87\x40", 0},       // NEC row 13 only
      {"Ⅰ", "\x87\x54", 0},       // NEC row 13, not IBM 0xFA4A
      {"ⅰ", "\xEE\xEF", 0},       // NEC-selected, not IBM 0xFA40
      {"∵", "\x81\xE6", 0},       // JIS row 2, not 0x879A or 0xFA5B
      {"～", "\x81\x60", 0},       // FULLWIDTH TILDE
      {"〜", "\x81\x60", 0},       // WAVE DASH, as input methods type it
      {"−", "\x81\x7C", 0},       // MINUS SIGN
      {"\uE000", "", 1},          // the user-defined area: no code the screen takes
      {"😀", "", 1},               // nothing in CP932
      {"a髙😀b", "a\xEE\xE0" "b", 1},
  };
  for (const Case& c : cases) {
    platform::headless::install();
    platform::headless::type(c.typed);
    EXPECT_EQ(drain(), c.stored) << c.typed;
    EXPECT_EQ(platform::headless::beep_count(), c.beeps) << c.typed;
  }
}

TEST_F(Keyboard, IgnoredBreakDropsCtrlCUntilReset) {
  platform::headless::type_raw("a\x03" "b");
  EXPECT_EQ(drain(), "a\x03" "b");  // an ordinary key byte
  platform::ignore_break();
  platform::headless::type_raw("a\x03" "b");
  EXPECT_EQ(drain(), "ab");
  platform::headless::install();
  platform::headless::type_raw("\x03");
  EXPECT_EQ(drain(), "\x03");
}

}  // namespace
