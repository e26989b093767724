// The DOS rule for wild cards in 8.3 names: name and extension are compared
// as fields of eight and three characters filled with blanks; '?' matches
// one character or one of those blanks, '*' fills the rest of its field
// with '?'. Letters compare without regard to case.
#pragma once

namespace initializer {

// Whether the 8.3 name (as a directory search gives it, "ZORVA1.BAT")
// matches the pattern ("ZORVA???.BAT"). Neither may hold a path.
bool dos_name_matches(const char* pattern, const char* name);

}  // namespace initializer
