// Fuzzing the command parts: any command of up to 496 bytes split into the
// command editor's lines and joined back, and any lines (as a text file's
// would come) joined up to any limit. A split never writes past a line, a
// joined command splits into the same lines again and is never longer than
// the command it came from, and a limited join is the start of the whole
// join and never passes its limit.
//
// Input layout: the limit byte, then the text (a command, and the lines
// split at line feeds).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "menufile/command_join.h"
#include "tool/command_parts.h"

namespace {

char g_work[tool::kWorkAreaSize];
char g_again[tool::kWorkAreaSize];

void round_trip(const std::string& text) {
  std::string command = text.substr(0, tool::kCommandMax);
  tool::CommandLines lines;
  if (tool::split_command(command.c_str(), lines) != tool::SplitResult::kSplit) return;
  int n = tool::join_command_lines(lines, g_work);
  if (n > static_cast<int>(command.size()) || n != static_cast<int>(std::strlen(g_work))) __builtin_trap();
  tool::CommandLines again;
  if (tool::split_command(g_work, again) != tool::SplitResult::kSplit || !(again == lines)) __builtin_trap();
}

void limited_join(const std::string& text, int limit) {
  std::vector<std::string> parts;
  for (size_t from = 0; from <= text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  std::vector<char> out(static_cast<size_t>(limit) + 1);
  menufile::CommandJoiner limited(out.data(), limit);
  menufile::CommandJoiner whole(g_again, tool::kWorkAreaSize - 1);
  bool full = false;
  for (const std::string& p : parts) {
    if (!full) full = !limited.add(p.c_str());
    whole.add(p.c_str());
  }
  if (limited.length() > limit || std::strncmp(out.data(), g_again, static_cast<size_t>(limited.length())) != 0) {
    __builtin_trap();
  }
  std::vector<char> doubled(text.size() * 2 + 1);
  std::memcpy(doubled.data(), text.c_str(), text.size() + 1);
  if (menufile::double_separator(doubled.data(), static_cast<int>(doubled.size()), '&') != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int limit = data[0] * 2;
  std::string text(reinterpret_cast<const char*>(data + 1), strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
  if (text.size() > 4000) text.resize(4000);
  round_trip(text);
  limited_join(text, limit);
  return 0;
}
