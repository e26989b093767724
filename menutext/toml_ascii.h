// The text form as the TOML parser is given it: ASCII only. Every character
// outside ASCII in a string is written as its \u escape (a single-quoted
// string becomes the double-quoted string of the same text, since single
// quotes take no escapes), one in a comment as '?'. The document means the
// same and keeps its lines.
//
// Why: toml++ 3.3 reaches an "unreachable" branch (undefined behaviour) when
// its whitespace test meets some characters outside ASCII (most kana and
// kanji among them), which it does for a quoted key, after a line-ending
// backslash and for anything outside a string; given only ASCII, it never
// does.
#pragma once

#include <string>

namespace menutext {

// The ASCII document of a UTF-8 one (well-formed UTF-8). 0, or -1 with the
// line and the reason: a character outside ASCII that is neither in a string
// nor in a comment (which TOML does not allow), or a run of more than five
// quotes at the end of a multi-line string.
int ascii_document(const std::string& utf8, std::string& out, int* bad_line, const char** reason);

}  // namespace menutext
