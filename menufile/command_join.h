// An item's command joined from its parts. A single '&' separates two
// commands and "&&" stands for a literal '&': joining doubles each '&' of a
// part and puts one '&' between parts, so that splitting the command at each
// single '&' (dos::split_at, which also drops the blanks at the start of a
// part) gives the same parts again. The second byte of a double-byte
// character is never taken for an '&'.
#pragma once

namespace menufile {

inline constexpr char kCommandSeparator = '&';

// Doubles every occurrence of c in place (never the second byte of a
// double-byte character); the buffer holds size bytes and the text is
// refused (-1, unchanged) when the result would not fit.
int double_separator(char* text, int size, char c);

// Builds a command from parts, up to a limit of bytes. Empty parts are
// skipped. The result splits into the same parts again; it never ends
// inside a double-byte character or between the two '&' of a doubled one,
// and never in a separator.
class CommandJoiner {
 public:
  CommandJoiner(char* out, int limit);
  // Appends a part after a separator (none before the first). False when
  // the part did not fit whole: what fit of it stays, and the joiner is
  // then full.
  bool add(const char* part);
  int length() const { return length_; }

 private:
  bool append(const char* bytes, int n);
  int separator_before(const char* doubled, char* out) const;
  bool full();
  char* out_;
  int limit_;
  int length_ = 0;
  bool last_was_pair_ = false;  // the last unit was two bytes
};

}  // namespace menufile
