// Shortening a title or an item header to its field: when the text is too
// long, every double-byte character that has a single-byte form (full-width
// letters, digits, symbols and katakana, the NEC half-width characters held
// in two bytes) is replaced by it, and the result is cut to the limit.
#pragma once

namespace converter {

// A text of at most limit bytes is left as it is. A longer one is narrowed
// in one pass and then cut to limit bytes; a double-byte character that
// would straddle the limit is left out whole. Works in place.
void fit_text(char* text, int limit);

}  // namespace converter
