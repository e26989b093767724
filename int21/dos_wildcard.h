// Wildcard patterns of the two searches.
//
// The 8.3 search (4Eh) compares the 11-byte FCB forms of pattern and short
// name: the name part padded with blanks to 8 bytes, the extension to 3; a
// '*' fills the rest of its field with '?', and '?' matches any byte or a
// blank of the padding. A pattern too long for its fields is cut to them,
// as DOS cuts it; a name that does not fit them matches no pattern, so that
// its cut form can never stand for it. The long-name search (714Eh) matches long and short
// names: '*' any run of characters, '?' one character, "*.*" everything.
// Both ignore the case of single-byte letters.
#pragma once

#include <array>
#include <string_view>

namespace platform::dos {

using FcbName = std::array<char, 11>;

// The FCB form of a pattern ("." and ".." stand as they are).
FcbName fcb_form(std::string_view pattern);
// Whether a name ("." and ".." too) matches a pattern in FCB form: never
// when the name does not fit 8.3 (an empty name part, a part too long, a
// double-byte character across its end, a second dot).
bool fcb_match(const FcbName& pattern, std::string_view name);

bool long_name_match(std::string_view pattern, std::string_view name);

}  // namespace platform::dos
