// Both readings of a file side by side, byte by byte, and the UTF-8 to
// Shift-JIS conversion of a text read in pieces.
#include "cp932/text_encoding.h"

#include "cp932/cp932.h"
#include "sjis/text.h"

namespace platform {

namespace {

// Both classes read UTF-8 through utf8_step, which keeps a character under way in its caller's
// fields, so that input may be cut anywhere. TextEncodingGuess follows that reading and a
// Shift-JIS one over the same bytes, drops each at its first error, and weighs the flags in
// is_utf8 after the last piece. Utf8Converter goes on after an error, and needs finish at the end
// of the text, or a character cut short would vanish uncounted.
enum class Step { kMore, kCharacter, kMalformed, kBrokenOff };

// One byte of UTF-8 read incrementally. kBrokenOff: the byte is no
// continuation of the sequence under way, which is malformed; the byte
// itself is to be taken anew.
Step utf8_step(uint8_t b, int* missing, int* length, char32_t* cp) {
  if (*missing > 0) {
    if ((b & 0xC0) != 0x80) {
      *missing = 0;
      return Step::kBrokenOff;
    }
    *cp = (*cp << 6) | (b & 0x3F);
    if (--*missing > 0) return Step::kMore;
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms and surrogates are malformed: E0 80 80 adds up to 0, below the 0x800 that
    // three bytes must reach.
    bool valid = *cp >= kLeast[*length] && *cp <= 0x10FFFF && !(*cp >= 0xD800 && *cp <= 0xDFFF);
    return valid ? Step::kCharacter : Step::kMalformed;
  }
  if (b < 0x80) {
    *length = 1;
    *cp = b;
    return Step::kCharacter;
  }
  // C0 and C1 could begin only overlong forms, and F5 upward only values past U+10FFFF.
  int n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (n == 0) return Step::kMalformed;  // a stray continuation byte, or no lead byte at all
  static constexpr uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  *length = n;
  *cp = b & kLeadBits[n];
  *missing = n - 1;
  return Step::kMore;
}

bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

void TextEncodingGuess::feed(const char* bytes, size_t n) {
  static constexpr uint8_t kBom[] = {0xEF, 0xBB, 0xBF};
  for (size_t i = 0; i < n && !settled(); ++i, ++seen_) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (seen_ < 3) bom_ = (seen_ == 0 || bom_) && b == kBom[seen_];
    utf8_byte(b);
    sjis_byte(b);
  }
}

bool TextEncodingGuess::is_utf8() const {
  if (has_bom()) return true;
  if (!utf8_valid_ || utf8_missing_ > 0 || !multi_byte_) return false;
  // The bytes D0 B0 alone are U+0430 or two half-width katakana; beyond_07ff_ stays false, so they
  // count as Shift-JIS. A lead byte left without its trail rules that reading out.
  bool plausible_sjis = sjis_valid_ && sjis_lead_ < 0 && (!all_have_codes_ || !beyond_07ff_);
  return !plausible_sjis;
}

void TextEncodingGuess::utf8_byte(uint8_t b) {
  if (!utf8_valid_) return;
  switch (utf8_step(b, &utf8_missing_, &utf8_length_, &utf8_cp_)) {
    case Step::kMore: break;
    case Step::kCharacter: utf8_character(utf8_cp_, utf8_length_); break;
    case Step::kMalformed:
    case Step::kBrokenOff: utf8_valid_ = false; break;
  }
}

void TextEncodingGuess::utf8_character(char32_t cp, int length) {
  if (length > 1) multi_byte_ = true;
  if (length > 2) beyond_07ff_ = true;
  if (sjis_valid_ && all_have_codes_ && unicode_to_cp932(cp) < 0) all_have_codes_ = false;  // matters only then
}

void TextEncodingGuess::sjis_byte(uint8_t b) {
  if (!sjis_valid_) return;
  if (sjis_lead_ >= 0) {
    uint16_t code = static_cast<uint16_t>(sjis_lead_ << 8 | b);
    sjis_valid_ = is_sjis_trail(b) && cp932_to_unicode(code) != 0;
    sjis_lead_ = -1;
  } else if (sjis::is_lead_byte(b)) {
    sjis_lead_ = b;
  } else {
    sjis_valid_ = b < 0x80 || cp932_byte_to_unicode(b) != 0;
  }
}

int Utf8Converter::take(uint8_t b, char* out) {
  switch (utf8_step(b, &missing_, &length_, &cp_)) {
    case Step::kMore: return 0;
    case Step::kCharacter: return character(cp_, out);
    case Step::kMalformed: return replace(out);
    case Step::kBrokenOff: break;
  }
  int n = replace(out);
  // utf8_step has set missing_ to 0, so b is now read as a first byte and the recursion goes one
  // level deep: E3 81 41 gives the replacement, then "A".
  return n + take(b, out + n);
}

int Utf8Converter::finish(char* out) {
  if (missing_ == 0) return 0;
  // Otherwise the next text's first byte would be taken as part of this character.
  missing_ = 0;
  return replace(out);
}

int Utf8Converter::character(char32_t cp, char* out) {
  int code = unicode_to_cp932(cp);
  if (code < 0) return replace(out);
  if (code <= 0xFF) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  // Lead byte first, the order in which sjis_byte puts a code together.
  out[0] = static_cast<char>(code >> 8);
  out[1] = static_cast<char>(code & 0xFF);
  return 2;
}

int Utf8Converter::replace(char* out) {
  ++replaced_;
  out[0] = replacement_;
  return 1;
}

}  // namespace platform
