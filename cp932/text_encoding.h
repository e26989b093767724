// Telling a UTF-8 text file from a Shift-JIS one, and UTF-8 characters as
// the Shift-JIS codes that the programs store.
//
// A file is taken for UTF-8 when it begins with a byte-order mark, or when
// it is valid UTF-8 holding at least one multi-byte character and is not
// plausible Shift-JIS. It is plausible Shift-JIS when every byte of it reads
// as a Shift-JIS character and its UTF-8 reading does not look like text of
// our users: a character of it has no Shift-JIS code, or none of its
// characters lies beyond U+07FF (pairs of half-width katakana read as UTF-8
// give such two-byte characters, Japanese text in UTF-8 never lacks the
// three-byte ones). Anything else is Shift-JIS, as the files always were.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Fed a file's bytes in pieces of any size (a character may straddle two),
// it tells at the end whether the file is UTF-8.
class TextEncodingGuess {
 public:
  void feed(const char* bytes, size_t n);
  bool is_utf8() const;
  // The file begins with the UTF-8 byte-order mark (three bytes).
  bool has_bom() const { return bom_ && seen_ >= 3; }
  // Shift-JIS whatever follows: no mark, and not valid UTF-8 (so the rest
  // of a file need not be read).
  bool settled() const { return seen_ >= 3 && !bom_ && !utf8_valid_; }

 private:
  void utf8_byte(uint8_t b);
  void sjis_byte(uint8_t b);
  void utf8_character(char32_t cp, int length);

  size_t seen_ = 0;           // bytes fed so far
  bool bom_ = false;
  // The UTF-8 reading.
  bool utf8_valid_ = true;
  int utf8_missing_ = 0;      // continuation bytes still to come
  int utf8_length_ = 0;       // of the character being read
  char32_t utf8_cp_ = 0;
  bool multi_byte_ = false;   // a character of two bytes or more
  bool beyond_07ff_ = false;  // a character of three bytes or more
  bool all_have_codes_ = true;
  // The Shift-JIS reading.
  bool sjis_valid_ = true;
  int sjis_lead_ = -1;        // a lead byte waiting for its trail
};

// UTF-8 bytes in, one at a time, and the codes that the programs store
// (unicode_to_cp932) out. A malformed sequence, or a character without a
// code, gives the replacement byte instead and is counted.
class Utf8Converter {
 public:
  explicit Utf8Converter(char replacement) : replacement_(replacement) {}
  // Takes one byte and puts what it completes into out: nothing while a
  // character is under way, the one or two bytes of a character, or the
  // replacement (then followed by what the byte itself gives, when it
  // broke off a sequence). Returns the number of bytes put, at most 3.
  int take(uint8_t b, char* out);
  // Ends the text (a line end): a character cut short gives the
  // replacement. Returns the number of bytes put into out, 0 or 1.
  int finish(char* out);
  // Characters replaced so far.
  int replaced() const { return replaced_; }

 private:
  int character(char32_t cp, char* out);
  int replace(char* out);

  char replacement_;
  int replaced_ = 0;
  int missing_ = 0;  // continuation bytes still to come
  int length_ = 0;
  char32_t cp_ = 0;
};

}  // namespace platform
