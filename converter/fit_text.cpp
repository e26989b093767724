// The single-byte forms of double-byte characters, after the JIS X 0201
// correspondence, and the narrowing pass.
#include "converter/fit_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "sjis/literal.h"
#include "sjis/text.h"

namespace converter {

namespace {

struct Narrow {
  const char* full;  // one double-byte character
  const char* half;  // its single-byte form: one byte, or a kana and a (semi-)voicing mark
};

// Symbols and katakana; digits and Latin letters are ranges (below).
constexpr Narrow kNarrow[] = {
    {"　"_sj, " "}, {"、"_sj, "､"_sj}, {"。"_sj, "｡"_sj}, {"，"_sj, ","}, {"．"_sj, "."},
    {"・"_sj, "･"_sj}, {"："_sj, ":"}, {"；"_sj, ";"}, {"？"_sj, "?"}, {"！"_sj, "!"},
    {"゛"_sj, "ﾞ"_sj}, {"゜"_sj, "ﾟ"_sj}, {"｀"_sj, "`"}, {"＾"_sj, "^"}, {"￣"_sj, "~"},
    {"＿"_sj, "_"}, {"ー"_sj, "ｰ"_sj}, {"‐"_sj, "-"}, {"／"_sj, "/"}, {"＼"_sj, "\\"},
    {"～"_sj, "~"}, {"｜"_sj, "|"}, {"‘"_sj, "'"}, {"’"_sj, "'"}, {"“"_sj, "\""},
    {"”"_sj, "\""}, {"（"_sj, "("}, {"）"_sj, ")"}, {"［"_sj, "["}, {"］"_sj, "]"},
    {"｛"_sj, "{"}, {"｝"_sj, "}"}, {"「"_sj, "｢"_sj}, {"」"_sj, "｣"_sj}, {"＋"_sj, "+"},
    {"－"_sj, "-"}, {"＝"_sj, "="}, {"＜"_sj, "<"}, {"＞"_sj, ">"}, {"￥"_sj, "\\"},
    {"＄"_sj, "$"}, {"％"_sj, "%"}, {"＃"_sj, "#"}, {"＆"_sj, "&"}, {"＊"_sj, "*"},
    {"＠"_sj, "@"},
    {"ァ"_sj, "ｧ"_sj}, {"ア"_sj, "ｱ"_sj}, {"ィ"_sj, "ｨ"_sj}, {"イ"_sj, "ｲ"_sj}, {"ゥ"_sj, "ｩ"_sj},
    {"ウ"_sj, "ｳ"_sj}, {"ェ"_sj, "ｪ"_sj}, {"エ"_sj, "ｴ"_sj}, {"ォ"_sj, "ｫ"_sj}, {"オ"_sj, "ｵ"_sj},
    {"カ"_sj, "ｶ"_sj}, {"ガ"_sj, "ｶﾞ"_sj}, {"キ"_sj, "ｷ"_sj}, {"ギ"_sj, "ｷﾞ"_sj}, {"ク"_sj, "ｸ"_sj},
    {"グ"_sj, "ｸﾞ"_sj}, {"ケ"_sj, "ｹ"_sj}, {"ゲ"_sj, "ｹﾞ"_sj}, {"コ"_sj, "ｺ"_sj}, {"ゴ"_sj, "ｺﾞ"_sj},
    {"サ"_sj, "ｻ"_sj}, {"ザ"_sj, "ｻﾞ"_sj}, {"シ"_sj, "ｼ"_sj}, {"ジ"_sj, "ｼﾞ"_sj}, {"ス"_sj, "ｽ"_sj},
    {"ズ"_sj, "ｽﾞ"_sj}, {"セ"_sj, "ｾ"_sj}, {"ゼ"_sj, "ｾﾞ"_sj}, {"ソ"_sj, "ｿ"_sj}, {"ゾ"_sj, "ｿﾞ"_sj},
    {"タ"_sj, "ﾀ"_sj}, {"ダ"_sj, "ﾀﾞ"_sj}, {"チ"_sj, "ﾁ"_sj}, {"ヂ"_sj, "ﾁﾞ"_sj}, {"ッ"_sj, "ｯ"_sj},
    {"ツ"_sj, "ﾂ"_sj}, {"ヅ"_sj, "ﾂﾞ"_sj}, {"テ"_sj, "ﾃ"_sj}, {"デ"_sj, "ﾃﾞ"_sj}, {"ト"_sj, "ﾄ"_sj},
    {"ド"_sj, "ﾄﾞ"_sj}, {"ナ"_sj, "ﾅ"_sj}, {"ニ"_sj, "ﾆ"_sj}, {"ヌ"_sj, "ﾇ"_sj}, {"ネ"_sj, "ﾈ"_sj},
    {"ノ"_sj, "ﾉ"_sj}, {"ハ"_sj, "ﾊ"_sj}, {"バ"_sj, "ﾊﾞ"_sj}, {"パ"_sj, "ﾊﾟ"_sj}, {"ヒ"_sj, "ﾋ"_sj},
    {"ビ"_sj, "ﾋﾞ"_sj}, {"ピ"_sj, "ﾋﾟ"_sj}, {"フ"_sj, "ﾌ"_sj}, {"ブ"_sj, "ﾌﾞ"_sj}, {"プ"_sj, "ﾌﾟ"_sj},
    {"ヘ"_sj, "ﾍ"_sj}, {"ベ"_sj, "ﾍﾞ"_sj}, {"ペ"_sj, "ﾍﾟ"_sj}, {"ホ"_sj, "ﾎ"_sj}, {"ボ"_sj, "ﾎﾞ"_sj},
    {"ポ"_sj, "ﾎﾟ"_sj}, {"マ"_sj, "ﾏ"_sj}, {"ミ"_sj, "ﾐ"_sj}, {"ム"_sj, "ﾑ"_sj}, {"メ"_sj, "ﾒ"_sj},
    {"モ"_sj, "ﾓ"_sj}, {"ャ"_sj, "ｬ"_sj}, {"ヤ"_sj, "ﾔ"_sj}, {"ュ"_sj, "ｭ"_sj}, {"ユ"_sj, "ﾕ"_sj},
    {"ョ"_sj, "ｮ"_sj}, {"ヨ"_sj, "ﾖ"_sj}, {"ラ"_sj, "ﾗ"_sj}, {"リ"_sj, "ﾘ"_sj}, {"ル"_sj, "ﾙ"_sj},
    {"レ"_sj, "ﾚ"_sj}, {"ロ"_sj, "ﾛ"_sj}, {"ワ"_sj, "ﾜ"_sj}, {"ヲ"_sj, "ｦ"_sj}, {"ン"_sj, "ﾝ"_sj},
};

// Ranges whose single-byte form follows the trail byte: full-width digits,
// capitals and small letters.
struct Run {
  uint16_t first, last;
  char to;
};
constexpr Run kRuns[] = {{0x824F, 0x8258, '0'}, {0x8260, 0x8279, 'A'}, {0x8281, 0x829A, 'a'}};

// The single-byte form of each code with lead byte 0x81-0x83: 0 none, a
// byte, or two bytes (first << 8 | second).
using NarrowTable = std::array<uint16_t, 3 * 256>;

uint16_t code_of(const char* s) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | static_cast<uint8_t>(s[1]));
}

NarrowTable build_table() {
  NarrowTable t{};
  for (const Narrow& n : kNarrow) {
    uint16_t half = static_cast<uint8_t>(n.half[0]);
    if (n.half[1]) half = static_cast<uint16_t>(half << 8 | static_cast<uint8_t>(n.half[1]));
    t[code_of(n.full) - 0x8100] = half;
  }
  for (const Run& r : kRuns) {
    for (uint16_t c = r.first; c <= r.last; ++c) t[c - 0x8100] = static_cast<uint16_t>(r.to + (c - r.first));
  }
  return t;
}

// The single-byte form of a double-byte code, as above.
uint16_t narrow_of(uint16_t code) {
  static const NarrowTable table = build_table();
  if (code >= 0x8100 && code < 0x8400) return table[code - 0x8100];
  uint8_t trail = static_cast<uint8_t>(code & 0xFF);
  if (code >= 0x8540 && code <= 0x859E) return static_cast<uint8_t>(trail - 0x1F);  // NEC half-width ASCII
  if (code >= 0x859F && code <= 0x85DD) return static_cast<uint8_t>(trail + 2);     // NEC half-width kana
  return 0;
}

// Replaces every double-byte character that has a single-byte form.
void narrow(char* text) {
  int out = 0;
  for (int in = 0; text[in];) {
    uint8_t b = static_cast<uint8_t>(text[in]);
    if (!sjis::is_lead_byte(b) || !text[in + 1]) {
      text[out++] = text[in++];
      continue;
    }
    uint16_t half = narrow_of(code_of(text + in));
    if (half == 0) {
      text[out++] = text[in];
      text[out++] = text[in + 1];
    } else {
      if (half > 0xFF) text[out++] = static_cast<char>(half >> 8);
      text[out++] = static_cast<char>(half & 0xFF);
    }
    in += 2;
  }
  text[out] = 0;
}

}  // namespace

void fit_text(char* text, int limit) {
  if (std::strlen(text) <= static_cast<size_t>(limit)) return;
  narrow(text);
  sjis::copy_text(text, limit + 1, text);  // cut in place, never within a character
}

}  // namespace converter
