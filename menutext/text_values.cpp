// Texts and commands as TOML values.
#include "menutext/text_values.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cp932/cp932.h"
#include "dos/text_parts.h"
#include "menufile/command_join.h"
#include "menufile/menu_layout.h"
#include "sjis/text.h"

namespace menutext {

namespace {

// A command of 496 bytes has at most 248 parts.
constexpr int kMaxParts = menufile::kCommandTextSize / 2 + 2;

// A character of a text: 1 or 2 bytes, and whether Unicode shows it.
struct Unit {
  int length;
  bool shows;
};

bool is_trail_byte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

Unit unit_at(const char* text, int i, int n) {
  auto byte = [&](int k) { return static_cast<uint8_t>(text[k]); };
  if (sjis::is_lead_byte(byte(i)) && i + 1 < n && is_trail_byte(byte(i + 1))) {
    return {2, platform::cp932_round_trips(byte(i) << 8 | byte(i + 1))};
  }
  return {1, platform::cp932_round_trips(byte(i))};
}

bool is_control(uint8_t b) { return b < 0x20 || b == 0x7F; }

// Whether the run can be a literal string: it holds a backslash, and no
// single quote or control byte.
bool wants_literal(const char* text, int n) {
  bool backslash = false;
  for (int i = 0; i < n;) {
    Unit u = unit_at(text, i, n);
    if (u.length == 1) {
      uint8_t b = static_cast<uint8_t>(text[i]);
      if (b == '\'' || is_control(b)) return false;
      backslash = backslash || b == '\\';
    }
    i += u.length;
  }
  return backslash;
}

void append_escaped(std::string& out, uint8_t b) {
  switch (b) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  if (is_control(b)) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04X", b);
    out += code;
  } else {
    out += static_cast<char>(b);
  }
}

// A string of characters that all show.
void append_string(std::string& out, const char* text, int n) {
  if (wants_literal(text, n)) {
    out += '\'';
    out.append(text, static_cast<size_t>(n));
    out += '\'';
    return;
  }
  out += '"';
  for (int i = 0; i < n;) {
    Unit u = unit_at(text, i, n);
    if (u.length == 2) {
      out.append(text + i, 2);
    } else {
      append_escaped(out, static_cast<uint8_t>(text[i]));
    }
    i += u.length;
  }
  out += '"';
}

void append_code(std::string& out, const char* bytes, int length) {
  char code[8];
  int value = static_cast<uint8_t>(bytes[0]);
  if (length == 2) value = value << 8 | static_cast<uint8_t>(bytes[1]);
  std::snprintf(code, sizeof code, length == 2 ? "0x%04X" : "0x%02X", value);
  out += code;
}

bool all_show(const char* text, int n) {
  for (int i = 0; i < n;) {
    Unit u = unit_at(text, i, n);
    if (!u.shows) return false;
    i += u.length;
  }
  return true;
}

// The parts of a command as the command editor splits it, when they join
// back into the same command; false otherwise (one command, or blanks that
// the split would drop).
bool split_parts(const char* command, char* copy, char** parts, int* count) {
  std::memcpy(copy, command, std::strlen(command) + 1);  // the caller has measured it
  *count = dos::split_at(copy, parts, kMaxParts, menufile::kCommandSeparator);
  if (*count < 2) return false;
  char joined[menufile::kCommandTextSize];
  menufile::CommandJoiner joiner(joined, menufile::kCommandTextSize - 1);
  for (int i = 0; i < *count; ++i) {
    if (!joiner.add(parts[i])) return false;
  }
  return std::strcmp(joined, command) == 0;
}

}  // namespace

void append_text(std::string& out, const char* text, int n) {
  if (all_show(text, n)) {
    append_string(out, text, n);
    return;
  }
  out += '[';
  bool first = true;
  for (int i = 0; i < n;) {
    if (!first) out += ", ";
    first = false;
    Unit u = unit_at(text, i, n);
    if (!u.shows) {
      append_code(out, text + i, u.length);
      i += u.length;
      continue;
    }
    int start = i;
    while (i < n && (u = unit_at(text, i, n)).shows) i += u.length;
    append_string(out, text + start, i - start);
  }
  out += ']';
}

void append_text(std::string& out, const char* text) { append_text(out, text, static_cast<int>(std::strlen(text))); }

void append_command(std::string& out, const char* command) {
  std::vector<std::string> parts;
  if (!command_parts(command, parts)) {
    append_text(out, command);
    return;
  }
  out += "[\n";
  for (const std::string& part : parts) {
    out += "  ";
    append_text(out, part.c_str());
    out += ",\n";
  }
  out += ']';
}

bool command_parts(const char* command, std::vector<std::string>& parts) {
  char copy[menufile::kCommandTextSize];
  char* list[kMaxParts];
  int count;
  parts.clear();
  if (std::strlen(command) >= sizeof copy || !split_parts(command, copy, list, &count)) return false;
  parts.assign(list, list + count);
  return true;
}

}  // namespace menutext

namespace menutext {

std::string printable(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(line[i]);
    // A lead byte is taken with its trail byte only when that is one: a
    // lead byte before a control byte (as a damaged name may hold it) is
    // no character, and the control byte after it is escaped.
    if (sjis::pair_length(line, i) == 2) {
      out.append(line, i++, 2);
    } else if (b < 0x20 || b == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, b == '\t' ? "\\t" : "\\u%04X", b);
      out += code;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace menutext
