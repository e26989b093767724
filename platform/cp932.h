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
// The CP932 code of a codepoint: a byte (< 0x100) or lead << 8 | trail;
// -1 when CP932 has no form for it.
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
// UTF-8 text to CP932; characters without a CP932 form become `replacement`
// (0 drops them). Returns false when any was replaced or dropped.
bool utf8_to_cp932(const char* text, size_t n, std::string& out, char replacement = '?');

}  // namespace platform
