// Setting lines: keys, ranges and how each value is stored.
#include "config/settings.h"

#include <gtest/gtest.h>

namespace {

using config::Settings;

// These are the values the standard setting lines would give: title 5 is 5 * 32 + 1 = 0xA1, column
// 6 is 6 * 32 + 5 = 0xC5, and a limit of 300 KB is 300 * 1024 = 307200 bytes.
TEST(Settings, DefaultsAreTheDocumentedOnes) {
  Settings s;
  EXPECT_EQ(s.title, 0xA1);
  EXPECT_EQ(s.alart, 0x63);
  EXPECT_EQ(s.data, 0xE1);
  EXPECT_EQ(s.data_reversed, 0xE5);
  EXPECT_EQ(s.function, 0xE5);
  EXPECT_EQ(s.column, 0xC5);
  EXPECT_EQ(s.alart_lim, 307200u);
  EXPECT_EQ(s.retract_t, 2);
}

// The key has to match exactly, in lower case and padded to nine columns before the "=". A row
// with stored false expects the default in value, which shows that a refused line leaves the field
// alone.
TEST(Settings, EachKeyAndRange) {
  struct Case {
    const char* line;
    bool stored;
    // A pointer to member lets one loop check a different field for each row. It fits only the
    // uint16_t fields, so alart_lim has a test of its own.
    uint16_t Settings::*field;
    uint16_t value;
  } cases[] = {
      {"title    =6", true, &Settings::title, 0xC1},
      {"title=6", false, &Settings::title, 0xA1},
      {"TITLE    =6", false, &Settings::title, 0xA1},
      {"title    =8", false, &Settings::title, 0xA1},
      {"title    = 3     ", true, &Settings::title, 0x61},
      {"title    =+3", true, &Settings::title, 0x61},
      {"title    =-1", false, &Settings::title, 0xA1},
      {"title    =", true, &Settings::title, 0x01},  // no digits read as 0, as atol does
      {"memory   =0", true, &Settings::memory, 0x01},
      {"alart    =1", true, &Settings::alart, 0x23},
      {"data     =2", true, &Settings::data, 0x41},
      {"data     =2", true, &Settings::data_reversed, 0x45},
      {"history  =3", true, &Settings::history, 0x61},
      {"editor   =4", true, &Settings::editor, 0x81},
      {"function =0", true, &Settings::function, 0x05},
      {"retract  =7", true, &Settings::retract, 0xE1},
      {"shiftkey =1", true, &Settings::shiftkey, 0x25},
      {"mode     =2", true, &Settings::mode, 0x45},
      {"column   =3", true, &Settings::column, 0x65},
      {"retract_t=32767", true, &Settings::retract_t, 32767},
      {"retract_t=32768", false, &Settings::retract_t, 2},
      {"retract_t=-1", false, &Settings::retract_t, 2},
      {"retract_t=99999999999999999999999", false, &Settings::retract_t, 2},
  };
  for (const auto& c : cases) {
    // A fresh Settings for each row keeps an accepted value from hiding a later refusal.
    Settings s;
    EXPECT_EQ(config::apply_setting(c.line, s), c.stored) << c.line;
    EXPECT_EQ(s.*c.field, c.value) << c.line;
  }
}

// Limits above 1000000 KB, even those too long for an integer, leave the default of 307200 bytes;
// 0 is accepted and stored.
TEST(Settings, DiskLimitInKilobytes) {
  struct Case {
    const char* line;
    uint32_t bytes;
  } cases[] = {{"alart_lim=1000000", 1024000000u}, {"alart_lim=1000001", 307200u}, {"alart_lim=0", 0u},
               {"alart_lim=99999999999999999999", 307200u}};
  for (const auto& c : cases) {
    Settings s;
    config::apply_setting(c.line, s);
    EXPECT_EQ(s.alart_lim, c.bytes) << c.line;
  }
}

}  // namespace
