// CP932 <-> Unicode over the generated table: binary searches in the two
// sorted arrays, and UTF-8 by hand.
#include "cp932/cp932.h"

#include "sjis/text.h"

#include "cp932_table.h"

namespace platform {

namespace {

template <size_t N>
uint32_t lookup(const sjis::table::Pair (&pairs)[N], uint32_t key) {
  size_t lo = 0;
  size_t hi = N;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (pairs[mid].from < key) lo = mid + 1; else hi = mid;
  }
  return lo < N && pairs[lo].from == key ? pairs[lo].to : 0;
}

// JIS X 0208 forms of characters that CP932 maps to other codepoints, as
// input methods and Linux text give them.
struct JisForm {
  char32_t cp;
  uint16_t code;
};
constexpr JisForm kJisForms[] = {
    {0x00A2, 0x8191},  // ¢ CENT SIGN (CP932: U+FFE0)
    {0x00A3, 0x8192},  // £ POUND SIGN (U+FFE1)
    {0x00AC, 0x81CA},  // ¬ NOT SIGN (U+FFE2)
    {0x2014, 0x815C},  // — EM DASH (U+2015)
    {0x2016, 0x8161},  // ‖ DOUBLE VERTICAL LINE (U+2225)
    {0x2212, 0x817C},  // − MINUS SIGN (U+FF0D)
    {0x301C, 0x8160},  // 〜 WAVE DASH (U+FF5E)
};

// The first code in the screen's rows that CP932 decodes to cp, or 0. The
// table is sorted by code, so the search stops at the first code past them.
uint32_t screen_code_of(char32_t cp) {
  for (const auto& pair : sjis::table::kCp932ToUnicode) {
    if (pair.from >> 8 > 0xEF) break;
    if (pair.to == cp && is_screen_lead(static_cast<uint8_t>(pair.from >> 8))) return pair.from;
  }
  return 0;
}

void append_code(std::string& out, int code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// The codepoint of the character at the start of text (n > 0 bytes) and its
// length: 0 with length 1 for a byte without a form (a lone lead byte too).
char32_t decode_cp932(const char* text, size_t n, size_t* len) {
  uint8_t b = static_cast<uint8_t>(text[0]);
  *len = 1;
  if (!sjis::is_lead_byte(b)) return cp932_byte_to_unicode(b);
  if (n < 2) return 0;
  char32_t cp = cp932_to_unicode(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[1])));
  if (cp) *len = 2;
  return cp;
}

// The UTF-8 form of U+FFFD itself, which decode_utf8 also gives for a
// malformed sequence.
bool is_replacement_char(const char* s, size_t len) {
  return len == 3 && static_cast<uint8_t>(s[0]) == 0xEF && static_cast<uint8_t>(s[1]) == 0xBF &&
         static_cast<uint8_t>(s[2]) == 0xBD;
}

}  // namespace

char32_t cp932_to_unicode(uint16_t code) { return lookup(sjis::table::kCp932ToUnicode, code); }

char32_t cp932_byte_to_unicode(uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
  return 0;
}

int unicode_to_cp932(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0xFF61 && cp <= 0xFF9F) return static_cast<int>(cp - 0xFF61 + 0xA1);
  for (const JisForm& f : kJisForms) {
    if (f.cp == cp) return f.code;
  }
  uint32_t code = lookup(sjis::table::kUnicodeToCp932, cp);
  if (code && !is_screen_lead(static_cast<uint8_t>(code >> 8))) code = screen_code_of(cp);
  return code ? static_cast<int>(code) : -1;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t decode_utf8(const char* s, size_t n, char32_t* cp) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b = byte(0);
  size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || len > n) {
    *cp = 0xFFFD;
    return 1;
  }
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      *cp = 0xFFFD;
      return 1;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  *cp = c;
  return len;
}

bool cp932_to_utf8(const char* text, size_t n, std::string& out, char32_t replacement) {
  bool whole = true;
  for (size_t i = 0; i < n;) {
    size_t len;
    char32_t cp = decode_cp932(text + i, n - i, &len);
    if (!cp && text[i] != 0) {
      cp = replacement;
      whole = false;
    }
    append_utf8(out, cp);
    i += len;
  }
  return whole;
}

bool utf8_to_cp932(const char* text, size_t n, std::string& out, char replacement) {
  bool whole = true;
  for (size_t i = 0; i < n;) {
    char32_t cp;
    i += decode_utf8(text + i, n - i, &cp);
    int code = cp == 0xFFFD ? -1 : unicode_to_cp932(cp);
    if (code < 0) {
      whole = false;
      if (replacement) out += replacement;
    } else {
      append_code(out, code);
    }
  }
  return whole;
}

bool cp932_round_trips(int code) {
  char32_t cp = code < 0x100 ? cp932_byte_to_unicode(static_cast<uint8_t>(code))
                             : cp932_to_unicode(static_cast<uint16_t>(code));
  if (code == 0 || cp == 0 || (cp >= 0xE000 && cp <= 0xF8FF)) return false;
  return unicode_to_cp932(cp) == code;
}

bool cp932_to_utf8_exact(const char* text, size_t n, std::string& out, size_t* bad_at) {
  for (size_t i = 0; i < n;) {
    size_t len;
    char32_t cp = decode_cp932(text + i, n - i, &len);
    if (!cp && text[i] != 0) {
      *bad_at = i;
      return false;
    }
    append_utf8(out, cp);
    i += len;
  }
  return true;
}

bool utf8_to_cp932_exact(const char* text, size_t n, std::string& out, char32_t* bad) {
  for (size_t i = 0; i < n;) {
    char32_t cp;
    size_t len = decode_utf8(text + i, n - i, &cp);
    int code = cp == 0xFFFD && !is_replacement_char(text + i, len) ? -1 : unicode_to_cp932(cp);
    if (code < 0) {
      *bad = cp;
      return false;
    }
    append_code(out, code);
    i += len;
  }
  return true;
}

size_t utf8_valid_length(const char* text, size_t n) {
  size_t i = 0;
  while (i < n) {
    char32_t cp;
    size_t len = decode_utf8(text + i, n - i, &cp);
    if (cp == 0xFFFD && !is_replacement_char(text + i, len)) break;
    i += len;
  }
  return i;
}

}  // namespace platform
