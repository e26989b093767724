// The compile-time CP932 literals give the system's texts byte for byte.
#include "sjis/literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cast matters where char is signed: 0x83 would otherwise be widened to a negative int and not
// print as two digits. The buffer holds two digits, a space and the NUL.
std::string hex(const char* s) {
  std::string out;
  char buf[4];
  for (; *s; ++s) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(*s));
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// 表 ends in 5C, the code of the backslash, so the literal must not treat that byte as an escape.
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

// The constexpr table compiles only if the literals are constant expressions.
TEST(SjisLiteral, UsableInConstantTables) {
  static constexpr const char* kTable[] = {"登録"_sj, "終了"_sj};
  EXPECT_EQ(hex(kTable[0]), "93 6F 98 5E");
  EXPECT_EQ(hex(kTable[1]), "8F 49 97 B9");
}

}  // namespace
