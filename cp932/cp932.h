// CP932 <-> Unicode at the host's edges (terminal, keyboard, file names,
// standard output), over the same table as the compile-time literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The codepoint of a double-byte code (lead << 8 | trail), or 0 when CP932
// has none.
char32_t cp932_to_unicode(uint16_t code);
// The codepoint of a single byte (ASCII, half-width katakana), or 0.
char32_t cp932_byte_to_unicode(uint8_t b);
// Lead bytes that the PC-98 screen writers take: a double-byte character
// stored for the PC-98 programs must begin with one of these.
inline bool is_screen_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

// The code that text from the host (keys typed, arguments, host file names,
// UTF-8 files) is stored as: a byte (< 0x100) or lead << 8 | trail whose lead
// the screen takes. Where CP932 holds a character twice, that is the code in
// the screen's rows (the NEC rows for Roman numerals and symbols, the
// NEC-selected rows 0xED-0xEE for the IBM kanji such as 髙 and 﨑); the JIS
// forms of the characters that CP932 maps otherwise (the wave dash 〜, the
// minus sign −, ...) get CP932's code. -1 when there is no such code (the
// user-defined area, the IBM rows alone, characters outside CP932).
int unicode_to_cp932(char32_t cp);

// Appends the UTF-8 form of a codepoint.
void append_utf8(std::string& out, char32_t cp);
// Decodes one UTF-8 sequence from s (n bytes available); returns its length
// (at least 1) and the codepoint, or 0xFFFD for a malformed sequence.
size_t decode_utf8(const char* s, size_t n, char32_t* cp);

// CP932 text to UTF-8. Bytes without a Unicode form become `replacement`
// (a byte whose form is missing, or a lone lead byte); returns false when any
// replacement was made.
bool cp932_to_utf8(const char* text, size_t n, std::string& out, char32_t replacement = U'?');
// UTF-8 text to CP932 by unicode_to_cp932; characters without a code become
// `replacement` (0 drops them). Returns false when any was replaced or
// dropped.
bool utf8_to_cp932(const char* text, size_t n, std::string& out, char replacement = '?');

// Whether a character (a byte below 0x100, or lead << 8 | trail) has a
// Unicode form outside the private-use area that converts back to the same
// code: the characters that a UTF-8 text can hold as they are. CP932 gives a
// few symbols and kanji two codes (an NEC and an IBM copy); only the one that
// Unicode converts back to counts.
bool cp932_round_trips(int code);

// Conversions that refuse instead of replacing, for text files that must
// read back to the same bytes. CP932 to UTF-8: false at the first byte
// without a Unicode form (a lone lead byte included), its offset in
// *bad_at. UTF-8 to CP932: false at the first character without a CP932
// form, or a malformed sequence (*bad = 0xFFFD). out then holds what was
// converted before it.
bool cp932_to_utf8_exact(const char* text, size_t n, std::string& out, size_t* bad_at);
bool utf8_to_cp932_exact(const char* text, size_t n, std::string& out, char32_t* bad);

// The length of the longest start of text made of well-formed UTF-8
// sequences (n when the whole text is).
size_t utf8_valid_length(const char* text, size_t n);

}  // namespace platform
