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

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace platform::dos {

inline constexpr int kShortNameSize = 13;  // 8 + '.' + 3 + NUL

// Whether a CP932 name is a valid 8.3 name (letters of either case).
bool is_valid_short_name(std::string_view name);

// The name with its single-byte letters upper-cased (trail bytes untouched).
std::string upper_dos_name(std::string_view name);

inline constexpr uint32_t kMaxAliasNumber = 999999;

// What an alias is made of: the long name's basis (mapped, not yet cut)
// and its extension (cut to three bytes).
struct AliasStem {
  std::string base;
  std::string ext;
};
AliasStem alias_stem(std::string_view long_name);

// The part of an alias before "~N": the basis cut so that "~N" fits in
// eight bytes, or "_" when nothing of it fits.
std::string alias_prefix(const std::string& base, uint32_t n);
// PREFIX~N.EXT (no dot when the extension is empty).
std::string alias_text(const std::string& prefix, uint32_t n, const std::string& ext);
// The alias of a stem with the number n.
inline std::string alias_of(const AliasStem& stem, uint32_t n) { return alias_text(alias_prefix(stem.base, n), n, stem.ext); }

// Whether a short name has the form of an alias, PREFIX~N or PREFIX~N.EXT
// with N written as alias_text writes it (1-999999, no leading zero), and
// its parts; such a name takes that number from the names of that prefix.
bool split_alias(std::string_view short_name, std::string* prefix, uint32_t* n, std::string* ext);

// The alias of a long name with the smallest N that `taken` does not hold;
// "" when every N up to 999999 is taken.
std::string make_alias(std::string_view long_name, const std::set<std::string>& taken);

}  // namespace platform::dos
