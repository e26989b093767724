// A small scanner of TOML's strings and comments: enough to know where each
// character stands, nothing of keys, values or tables.
#include "menutext/toml_ascii.h"

#include <cstdio>

#include "cp932/cp932.h"

namespace menutext {

namespace {

enum class State { kOut, kComment, kBasic, kMultiBasic, kLiteral, kMultiLiteral };

struct Scanner {
  const std::string& in;
  std::string& out;
  size_t i = 0;
  int line = 1;
  State state = State::kOut;
  const char* reason = nullptr;

  char32_t peek(size_t* len) const {
    char32_t cp;
    *len = platform::decode_utf8(in.data() + i, in.size() - i, &cp);
    return cp;
  }

  size_t run_of(char c) const {
    size_t n = 0;
    while (i + n < in.size() && in[i + n] == c) ++n;
    return n;
  }

  void escape(char32_t cp) {
    char code[12];
    std::snprintf(code, sizeof code, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(cp));
    out += code;
  }

  // Outside strings and comments; false for a character TOML does not allow.
  bool outside(char c) {
    if (c == '#') {
      state = State::kComment;
    } else if (c == '"' || c == '\'') {
      bool multi = run_of(c) >= 3;
      state = c == '"' ? (multi ? State::kMultiBasic : State::kBasic) : (multi ? State::kMultiLiteral : State::kLiteral);
      out += multi ? "\"\"\"" : "\"";
      i += multi ? 3 : 1;
      return true;
    }
    out += c;
    ++i;
    return true;
  }

  // A backslash of a double-quoted string and what it escapes.
  void escaped() {
    out += '\\';
    ++i;
    if (i >= in.size()) return;
    size_t len;
    peek(&len);
    if (len == 1) {
      if (in[i] == '\n') ++line;
      out += in[i];
    } else {
      out += '?';  // no escape takes a character outside ASCII: still an error
    }
    i += len;
  }

  // The end of a multi-line string: a run of three to five quotes (one or
  // two of them the string's own). False for a longer run.
  bool quotes(char c, bool literal) {
    size_t n = run_of(c);
    if (n < 3) {
      out.append(n, c);
      i += n;
      return true;
    }
    if (n > 5) {
      reason = "a multi-line string ends in more than five quotes";
      return false;
    }
    out.append(n - 3, literal ? '\'' : '"');
    out += "\"\"\"";
    i += n;
    state = State::kOut;
    return true;
  }

  // One character in a string (a single-quoted one written double-quoted).
  void in_string(char c, bool literal) {
    if (literal && (c == '\\' || c == '"')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
    ++i;
  }

  bool step() {
    size_t len;
    char32_t cp = peek(&len);
    char c = in[i];
    if (len > 1 || cp >= 0x80) {
      if (state == State::kOut) {
        reason = "TOML allows this character only in strings and comments";
        return false;
      }
      if (state == State::kComment) {
        out += '?';
      } else {
        escape(cp);
      }
      i += len;
      return true;
    }
    if (c == '\n') {
      ++line;
      // A line break ends a comment; in a one-line string it is an error,
      // which the parser reports on this line.
      if (state == State::kComment || state == State::kBasic || state == State::kLiteral) state = State::kOut;
      out += c;
      ++i;
      return true;
    }
    switch (state) {
      case State::kOut: return outside(c);
      case State::kComment: out += c; ++i; return true;
      case State::kBasic:
      case State::kMultiBasic:
        if (c == '\\') {
          escaped();
        } else if (c == '"' && state == State::kMultiBasic) {
          return quotes('"', false);
        } else {
          if (c == '"') state = State::kOut;
          out += c;
          ++i;
        }
        return true;
      case State::kLiteral:
        if (c == '\'') {
          out += '"';
          ++i;
          state = State::kOut;
        } else {
          in_string(c, true);
        }
        return true;
      case State::kMultiLiteral:
        if (c == '\'') return quotes('\'', true);
        in_string(c, true);
        return true;
    }
    return true;
  }
};

}  // namespace

int ascii_document(const std::string& utf8, std::string& out, int* bad_line, const char** reason) {
  out.clear();
  Scanner s{utf8, out};
  while (s.i < utf8.size()) {
    if (!s.step()) {
      *bad_line = s.line;
      *reason = s.reason;
      return -1;
    }
  }
  return 0;
}

}  // namespace menutext
