// Text for the host's locale: CP932 bytes in the charset of LC_CTYPE.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// UTF-8 under a UTF-8 locale; under a Shift-JIS locale the bytes as they
// are; under any other, the locale's charset when every character converts,
// else UTF-8 (never raw Shift-JIS): the C and POSIX locales, and no locale
// at all as under cron or env -i, cannot show Japanese.
std::string to_locale_text(const char* cp932, size_t n);

// Whether the locale's charset is UTF-8 (read once; setlocale has run).
bool locale_is_utf8();

// Whether text typed in this locale (arguments, names) is taken as UTF-8:
// a UTF-8 locale, or one that holds ASCII alone (C, POSIX), under which a
// UTF-8 terminal still sends UTF-8.
bool locale_reads_utf8();

}  // namespace platform
