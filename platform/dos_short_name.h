// 8.3 short names of long names: which names are valid short names, and the
// alias BASIS~N.EXT of the others. Pure functions of their arguments (CP932
// bytes), so that a directory shows the same aliases every time.
//
// A valid 8.3 name (one to eight characters, optionally a dot and one to
// three more; letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~, half-width
// katakana and double-byte characters) is its own short name, upper-cased.
// Any other name gets an alias: spaces and leading dots dropped, the
// extension from its last dot cut to three bytes, the rest with its dots
// dropped, other characters short names cannot hold turned into '_',
// letters upper-cased, cut so that "~N" fits in eight bytes (a double-byte
// character is never split), N the smallest number not yet taken.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace platform::dos {

inline constexpr int kShortNameSize = 13;  // 8 + '.' + 3 + NUL

// Whether a CP932 name is a valid 8.3 name (letters of either case).
bool is_valid_short_name(std::string_view name);

// The name with its single-byte letters upper-cased (trail bytes untouched).
std::string upper_dos_name(std::string_view name);

// The alias of a long name with the smallest N that `taken` does not hold;
// "" when every N up to 999999 is taken.
std::string make_alias(std::string_view long_name, const std::set<std::string>& taken);

}  // namespace platform::dos
