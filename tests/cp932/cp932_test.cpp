// Conversions that refuse instead of replacing: which codes come back from
// Unicode as they were, and where a conversion stops.
#include "cp932/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp932Exact, CodesThatComeBackFromUnicode) {
  struct Case {
    int code;
    bool round_trips;
  } cases[] = {
      {'A', true},     {0x5C, true},   {0x7E, true},   {0x09, true},  {0x7F, true},  {0xB1, true},
      {0x8140, true},  {0x8740, true},  // ①, in NEC row 13
      {0x81E0, true},  {0x8790, false},  // ≒ and its NEC copy
      {0xEEEF, true},  {0xFA40, false},  // ⅰ in the NEC-selected rows, and its IBM copy
      {0x8540, false},  // NEC row 9 has no Unicode form
      {0xF040, false},  // user-defined: private use only
      {0x80, false},   {0xA0, false},  {0xFD, false},  {0x82, false}, {0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::cp932_round_trips(c.code), c.round_trips) << std::hex << c.code;
}

TEST(Cp932Exact, ConversionsStopAtTheFirstByteWithoutAForm) {
  std::string out;
  size_t bad_at = 99;
  EXPECT_TRUE(platform::cp932_to_utf8_exact("A\x82\xA0\xB1", 4, out, &bad_at));
  EXPECT_EQ(out, "Aあｱ");
  out.clear();
  EXPECT_FALSE(platform::cp932_to_utf8_exact("AB\x85\x40", 4, out, &bad_at));
  EXPECT_EQ(bad_at, 2u);
  EXPECT_EQ(out, "AB");
  out.clear();
  EXPECT_FALSE(platform::cp932_to_utf8_exact("A\x82", 2, out, &bad_at));  // half a character
  EXPECT_EQ(bad_at, 1u);

  char32_t bad = 0;
  std::string sjis;
  EXPECT_FALSE(platform::utf8_to_cp932_exact("Aあ\xEF\xBF\xBD", 7, sjis, &bad));
  EXPECT_EQ(bad, U'\uFFFD');  // U+FFFD itself has no Shift-JIS form
  sjis.clear();
  EXPECT_FALSE(platform::utf8_to_cp932_exact("A€", 4, sjis, &bad));
  EXPECT_EQ(bad, U'€');
  EXPECT_EQ(sjis, "A");
  sjis.clear();
  EXPECT_FALSE(platform::utf8_to_cp932_exact("A\xC3", 2, sjis, &bad));
  EXPECT_EQ(bad, U'\uFFFD');
}

TEST(Cp932Exact, ValidUtf8Length) {
  struct Case {
    std::string text;
    size_t valid;
  } cases[] = {
      {"", 0},          {"abc", 3},       {"aあ", 4},     {"a\xFF", 1},        {"\xEF\xBF\xBDx", 4},
      {"ab\xE3\x81", 2}, {"\xC0\x80", 0},  {"a\xED\xA0\x80", 1},  // overlong NUL, a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(platform::utf8_valid_length(c.text.data(), c.text.size()), c.valid);
}

}  // namespace
