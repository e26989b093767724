// An item's command as its parts: split into the command editor's lines at
// each single '&', and joined back from lines (or from the lines of a text
// file) with one '&' between two parts and every '&' inside a part doubled.
// The second byte of a double-byte character is never taken for an '&'.
#pragma once

#include "menufile/menu_layout.h"

namespace tool {

inline constexpr int kCommandLines = 50;
inline constexpr int kCommandLineWidth = 126;
inline constexpr int kCommandMax = menufile::kCommandTextSize - 1;  // 496 bytes
// Fifty full lines with every byte an '&', joined: 50 x 252 bytes and 49
// separators of at most three bytes (see CommandJoiner), and the NUL.
inline constexpr int kWorkAreaSize = 50 * 252 + 49 * 3 + 1;

// The command editor's lines, one part of the command each, with the
// table of pointers to them that the text editor takes. A copy takes the
// texts only; its pointers stay on its own lines.
struct CommandLines {
  char text[kCommandLines][kCommandLineWidth + 1];
  char* ptr[kCommandLines];
  CommandLines();
  CommandLines(const CommandLines&) = delete;
  CommandLines& operator=(const CommandLines& other);
  bool operator==(const CommandLines& other) const;
};

enum class SplitResult { kSplit, kTooManyParts, kPartTooLong };

// Puts the parts of the command into the lines, one a line in order, the
// other lines empty. A command of 50 parts or more, or with a part longer
// than a line, does not fit: the lines are then left as they were.
SplitResult split_command(const char* command, CommandLines& lines);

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

// The non-empty lines joined into out (kWorkAreaSize bytes); the length.
int join_command_lines(const CommandLines& lines, char* out);
// The length that count lines (at most 50 of at most 126 bytes) give once
// joined so: what the command editor's size count counts.
int joined_command_length(const char* const* lines, int count);

}  // namespace tool
