// Joining parts into a command: every '&' inside a part doubled, one '&'
// between two parts, and a blank beside a separator where a part's own bytes
// would otherwise run into it.
#include "menufile/command_join.h"

#include <cstring>

#include "dos/text_lines.h"
#include "sjis/text.h"

namespace menufile {

namespace {

int char_at(const char* text, int i) { return static_cast<int>(sjis::char_length(text, static_cast<size_t>(i))); }

// The length of the unit at text[i] of a doubled text: a double-byte
// character, a doubled '&' or one byte.
int unit_length(const char* text, int i) {
  if (text[i] == kCommandSeparator && text[i + 1] == kCommandSeparator) return 2;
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
  out[n++] = kCommandSeparator;
  if (doubled[0] == kCommandSeparator) out[n++] = ' ';
  return n;
}

bool CommandJoiner::add(const char* part) {
  if (!part[0]) return true;
  if (length_ >= limit_) return false;
  char doubled[2 * dos::kLineBuffer + 1];
  sjis::copy_text(doubled, dos::kLineBuffer, part);
  double_separator(doubled, sizeof doubled, kCommandSeparator);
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

}  // namespace menufile
