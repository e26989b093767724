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

}  // namespace platform
