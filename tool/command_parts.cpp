// Splitting a command into the editor's lines and joining parts back into
// a command. A single '&' separates two commands and "&&" stands for a
// literal '&', so joining doubles each '&' of a part and puts one '&'
// between parts; splitting (dos::split_at) undoes both and drops the blanks
// at the start of each part.
#include "tool/command_parts.h"

#include <cstring>

#include "dos/text_lines.h"
#include "dos/text_parts.h"
#include "sjis/text.h"
#include "tool/command_editor.h"

namespace tool {

namespace {

constexpr char kSeparator = '&';

int char_at(const char* text, int i) { return static_cast<int>(sjis::char_length(text, static_cast<size_t>(i))); }

// The length of the unit at text[i] of a doubled text: a double-byte
// character, a doubled '&' or one byte.
int unit_length(const char* text, int i) {
  if (text[i] == kSeparator && text[i + 1] == kSeparator) return 2;
  return char_at(text, i);
}

}  // namespace

int double_separator(char* text, int size, char c) {
  int n = static_cast<int>(std::strlen(text));
  int doubled = n;
  for (int i = 0; i < n; i += char_at(text, i)) {
    if (text[i] == c) ++doubled;
  }
  if (doubled + 1 > size) return -1;
  for (int i = 0; i < n;) {
    int w = char_at(text, i);
    if (text[i] == c) {
      std::memmove(text + i + 1, text + i, static_cast<size_t>(n - i + 1));
      ++n;
      ++w;
    }
    i += w;
  }
  return 0;
}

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
  int count = dos::split_at(copy, parts, kCommandLines, kSeparator);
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

CommandJoiner::CommandJoiner(char* out, int limit) : out_(out), limit_(limit) { out_[0] = 0; }

bool CommandJoiner::append(const char* bytes, int n) {
  if (length_ + n > limit_) return false;
  std::memcpy(out_ + length_, bytes, static_cast<size_t>(n));
  length_ += n;
  out_[length_] = 0;
  return true;
}

// The separator before a part. A blank after it keeps a part that starts
// with a literal '&' from reading as one with the separator ("A& &&B" is A
// and &B; "A&&&B" would be A& and B); a blank before it keeps a lone first
// byte at the end of the last part from taking the separator for its
// second byte. The split drops both blanks again.
int CommandJoiner::separator_before(const char* doubled, char* out) const {
  int n = 0;
  if (length_ > 0 && sjis::is_lead_byte(static_cast<uint8_t>(out_[length_ - 1])) && !last_was_pair_) out[n++] = ' ';
  out[n++] = kSeparator;
  if (doubled[0] == kSeparator) out[n++] = ' ';
  return n;
}

bool CommandJoiner::add(const char* part) {
  if (!part[0]) return true;
  if (length_ >= limit_) return false;
  char doubled[2 * dos::kLineBuffer + 1];
  sjis::copy_text(doubled, dos::kLineBuffer, part);
  double_separator(doubled, sizeof doubled, kSeparator);
  int before = length_;
  if (length_ > 0) {
    char separator[3];
    if (!append(separator, separator_before(doubled, separator))) return full();
  }
  for (int i = 0; doubled[i];) {
    int n = unit_length(doubled, i);
    if (!append(doubled + i, n)) {
      if (before > 0 && i == 0) out_[length_ = before] = 0;  // a separator with nothing after it
      return full();
    }
    last_was_pair_ = n == 2;
    i += n;
  }
  return true;
}

bool CommandJoiner::full() {
  limit_ = length_;
  return false;
}

namespace {

int join_lines(const char* const* lines, int count, char* out) {
  CommandJoiner joiner(out, kWorkAreaSize - 1);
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
