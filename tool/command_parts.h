// An item's command as the command editor's lines: split at each single '&',
// one part a line, and joined back from the lines (see menufile/command_join.h
// for the rule).
#pragma once

#include "menufile/command_join.h"
#include "menufile/menu_layout.h"

namespace tool {

inline constexpr int kCommandLines = 50;
inline constexpr int kCommandLineWidth = 126;
inline constexpr int kCommandMax = menufile::kCommandTextSize - 1;  // 496 bytes
// Fifty full lines with every byte an '&', joined: 50 x 252 bytes and 49
// separators of at most three bytes (see menufile::CommandJoiner), and the NUL.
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

// The non-empty lines joined into out (kWorkAreaSize bytes); the length.
int join_command_lines(const CommandLines& lines, char* out);
// The length that count lines (at most 50 of at most 126 bytes) give once
// joined so: what the command editor's size count counts.
int joined_command_length(const char* const* lines, int count);

}  // namespace tool
