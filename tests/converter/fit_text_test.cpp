// Narrowing and cutting titles and headers.
#include "converter/fit_text.h"

#include <gtest/gtest.h>

#include <string>

#include "sjis/literal.h"

namespace {

// fit_text changes its text in place, so the input is copied into a buffer first; inputs must stay
// below 512 bytes or snprintf cuts them.
std::string fitted(const std::string& in, int limit) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s", in.c_str());
  converter::fit_text(buffer, limit);
  return buffer;
}

// n counts copies, not bytes: fifteen times "ア" is 30 bytes.
std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(FitText, TextsThatFitAreLeftAlone) {
  EXPECT_EQ(fitted("ＡＢＣアイウ"_sj, 30), "ＡＢＣアイウ"_sj);
  // Exactly 30 bytes is within the limit, so the text stays wide.
  EXPECT_EQ(fitted(repeat("ア"_sj, 15), 30), repeat("ア"_sj, 15));
  EXPECT_EQ(fitted("", 20), "");
}

// Narrowing comes before cutting: eight times "アイウエオ" is 80 bytes, 40 once narrowed, then cut to
// 30. A voiced kana becomes two single bytes, so the cut at 39 may keep ﾎ without its mark,
// whereas a kanji is kept or dropped whole.
TEST(FitText, NarrowsThenCuts) {
  struct Case {
    std::string in;
    int limit;
    std::string out;
  } cases[] = {
      {repeat("アイウエオ"_sj, 8), 30, repeat("ｱｲｳｴｵ"_sj, 6)},
      {"ＺＯＲＶＡ　１２３（ａｂｃ）！？．，：；"_sj, 20, "ZORVA 123(abc)!?.,:;"},
      {"［＋－＝＜＞＄％＃＆＊＠／＼＿］｛｜｝"_sj, 20, "[+-=<>$%#&*@/\\_]{|}"},
      {"「メニュー」、ゲーム。・パズル"_sj, 20, "｢ﾒﾆｭｰ｣､ｹﾞｰﾑ｡･ﾊﾟｽﾞﾙ"_sj},
      {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ"_sj, 39, "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎ"_sj},
      {"パピプペポ"_sj + repeat("x", 20), 20, "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟxxxxxxxxxx"_sj},
      {"ひらがなと漢字のメニュー項目です"_sj, 30, "ひらがなと漢字のﾒﾆｭｰ項目です"_sj},
      {"ヴヵヶヮ"_sj + repeat("x", 20), 24, "ヴヵヶヮ"_sj + repeat("x", 16)},  // no single-byte forms
      {"\x85\x40\x85\x7E\x85\x80\x85\x9E\x85\x9F\x85\xDD" + repeat("x", 20), 26,
       "\x21\x5F\x61\x7F\xA1\xDF" + repeat("x", 20)},                 // the NEC two-byte half-width rows
      {repeat("漢"_sj, 16), 30, repeat("漢"_sj, 15)},
      {"a" + repeat("漢"_sj, 15), 30, "a" + repeat("漢"_sj, 14)},   // a straddling kanji is left out
      {repeat("x", 30) + "\x81", 30, repeat("x", 30)},
  };
  for (const auto& c : cases) EXPECT_EQ(fitted(c.in, c.limit), c.out) << c.in;
}

}  // namespace
