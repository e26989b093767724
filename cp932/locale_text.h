// Text for the host's locale: CP932 bytes in the charset of LC_CTYPE.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// UTF-8 under a UTF-8 locale; under a Shift-JIS locale the bytes as they
// are; under any other, the locale's charset when every character converts,
// else the CP932 bytes as they are.
std::string to_locale_text(const char* cp932, size_t n);

// Whether the locale's charset is UTF-8 (read once; setlocale has run).
bool locale_is_utf8();

}  // namespace platform
