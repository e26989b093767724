// The compile-time CP932 literals give the system's texts byte for byte.
#include "sjis/literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stops at the first NUL, so an empty text gives an empty string. The cast to unsigned char keeps
// a byte such as 83 from being sign-extended to FFFFFF83, which would not fit in buf's two digits,
// blank and NUL.
std::string hex(const char* s) {
  std::string out;
  char buf[4];
  for (; *s; ++s) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(*s));
    out += buf;
  }
  // Drops the blank after the last byte. The guard is for the "" case, since pop_back on an empty
  // string is undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(SjisLiteral, SystemTextsAreCp932Bytes) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"メニューファイル読込み中"_sj, "83 81 83 6A 83 85 81 5B 83 74 83 40 83 43 83 8B 93 C7 8D 9E 82 DD 92 86"},
      {"表"_sj, "95 5C"},
      {"ﾌｧｲﾙ"_sj, "CC A7 B2 D9"},
      {" F1  実行 "_sj, "20 46 31 20 20 8E C0 8D 73 20"},
      {"ＺＯＲＶＡ"_sj, "82 79 82 6E 82 71 82 75 82 60"},
      {"A:\\"_sj, "41 3A 5C"},
      {""_sj, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(c.text), c.bytes) << c.bytes;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Clang 14 once crashed compiling each of these forms: building this test
// is most of the check.
TEST(SjisLiteral, UsableInStringExpressions) {
  std::string piece = "a" + std::string("漢字"_sj);
  EXPECT_EQ(hex(piece.c_str()), "61 8A BF 8E 9A");
  struct Case {
    std::string text;
    int n;
    std::string want;
  } cases[] = {
      {"a" + repeat("漢"_sj, 2), 1, "61 8A BF 8A BF"},
      {repeat("字"_sj, 1), 2, "8E 9A 8E 9A"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(repeat(c.text, c.n).c_str()), c.want) << c.want;
}

TEST(SjisLiteral, UsableInConstantTables) {
  // As a constexpr table this compiles only if each literal is a constant expression whose bytes
  // have static storage.
  static constexpr const char* kTable[] = {"登録"_sj, "終了"_sj};
  EXPECT_EQ(hex(kTable[0]), "93 6F 98 5E");
  EXPECT_EQ(hex(kTable[1]), "8F 49 97 B9");
}

}  // namespace
