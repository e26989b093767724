// The aliases of one class of names in a single pass: the names that
// compete for the same BASIS~N.EXT aliases (they share the extension and
// the first byte of the basis, so no other name can take one of theirs),
// each given the smallest N whose alias is free, in listing order.
//
// Per alias prefix the pass keeps the numbers taken so far and, for each
// length of N, the lowest that may still be free, so that k names sharing
// a basis cost about k steps instead of k*k/2 look-ups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cp932/dos_short_name.h"

namespace platform::dos {

// The class of a stem (or of a prefix and extension parsed from a short
// name): the first byte of its basis ('_' when that is a double-byte
// character or there is none) followed by the extension.
std::string alias_class_of(const std::string& base_or_prefix, const std::string& ext);

// Numbers for the stems, in their order; 0 when every N is taken. `claimed`
// are the aliases that valid 8.3 names of the class hold as their own short
// names (prefix and number, parsed with split_alias).
struct AliasClaim {
  std::string prefix;
  uint32_t n;
};
std::vector<uint32_t> number_aliases(const std::vector<AliasStem>& stems, const std::vector<AliasClaim>& claimed);

}  // namespace platform::dos
