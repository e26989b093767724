// Splitting a command into the editor's lines and joining the lines back.
// Splitting (dos::split_at) ends a part at each single '&', reads "&&" as a
// literal '&' and drops the blanks at the start of each part.
#include "tool/command_parts.h"

#include <cstring>

#include "dos/text_parts.h"
#include "sjis/text.h"

namespace tool {

CommandLines::CommandLines() : text{} {
  for (int i = 0; i < kCommandLines; ++i) ptr[i] = text[i];
}

CommandLines& CommandLines::operator=(const CommandLines& other) {
  std::memcpy(text, other.text, sizeof text);
  return *this;
}

bool CommandLines::operator==(const CommandLines& other) const {
  for (int i = 0; i < kCommandLines; ++i) {
    if (std::strcmp(text[i], other.text[i]) != 0) return false;
  }
  return true;
}

SplitResult split_command(const char* command, CommandLines& lines) {
  char copy[menufile::kCommandTextSize];
  sjis::copy_text(copy, sizeof copy, command);
  char* parts[kCommandLines];
  int count = dos::split_at(copy, parts, kCommandLines, menufile::kCommandSeparator);
  if (count < 0) return SplitResult::kTooManyParts;
  for (int i = 0; i < count; ++i) {
    if (std::strlen(parts[i]) > static_cast<size_t>(kCommandLineWidth)) return SplitResult::kPartTooLong;
  }
  for (int i = 0; i < kCommandLines; ++i) {
    std::memset(lines.text[i], 0, sizeof lines.text[i]);
    if (i < count) sjis::copy_text(lines.text[i], sizeof lines.text[i], parts[i]);
  }
  return SplitResult::kSplit;
}

namespace {

int join_lines(const char* const* lines, int count, char* out) {
  menufile::CommandJoiner joiner(out, kWorkAreaSize - 1);
  for (int i = 0; i < count; ++i) joiner.add(lines[i]);
  return joiner.length();
}

}  // namespace

int join_command_lines(const CommandLines& lines, char* out) { return join_lines(lines.ptr, kCommandLines, out); }

int joined_command_length(const char* const* lines, int count) {
  static char joined[kWorkAreaSize];
  return join_lines(lines, count < kCommandLines ? count : kCommandLines, joined);
}

}  // namespace tool
