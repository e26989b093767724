// The field reader's state machine, one row per state:
//
//   byte       between fields    plain field        quoted field              after quote
//   NUL or ;   stop              store, stop        stop (field dropped)      stop
//   "          quoted starts     part of field      "" -> one ", goes on;     nothing
//                                                   " alone: store, after
//   ,          none field; next  store, between     part of field             between
//   other      plain starts      part of field      part of field             nothing
#include "dos/field_reader.h"

#include <cstring>

#include "dos/text_lines.h"

namespace dos {

namespace {

enum class State { Between, Plain, Quoted, AfterQuote };

struct Fields {
  Fields(char* const* b, int c, const char** f) : buffers(b), count(c), fields(f) {}
  char* const* buffers;
  int count;
  const char** fields;
  int stored = 0;
  char text[kFieldLineBuffer];
  int len = 0;

  // Stores the field being built into the next entry.
  void store() {
    if (stored < count) {
      std::memcpy(buffers[stored], text, static_cast<size_t>(len));
      buffers[stored][len] = 0;
      if (fields) fields[stored] = buffers[stored];
    }
    ++stored;
    len = 0;
  }
  // An empty field between commas.
  void none() {
    if (stored < count) {
      buffers[stored][0] = 0;
      if (fields) fields[stored] = nullptr;
    }
    ++stored;
  }
  void add(char c) { text[len++] = c; }
};

}  // namespace

int split_fields(const char* line, char* const* buffers, int count, const char** fields) {
  Fields f(buffers, count, fields);
  size_t n = strnlen(line, kFieldLineBuffer - 1);
  if (count > 0) {
    std::memcpy(buffers[0], line, n);
    buffers[0][n] = 0;
  }
  State state = State::Between;
  for (size_t i = 0;; ++i) {
    char c = i < n ? line[i] : 0;
    bool end = c == 0 || c == ';';
    switch (state) {
      case State::Between:
        if (end) return f.stored;
        if (c == '"') state = State::Quoted;
        else if (c == ',') f.none();
        else { f.add(c); state = State::Plain; }
        break;
      case State::Plain:
        if (end) { f.store(); return f.stored; }
        if (c == ',') { f.store(); state = State::Between; }
        else f.add(c);
        break;
      case State::Quoted:
        if (end) return f.stored;
        if (c == '"' && i + 1 < n && line[i + 1] == '"') { f.add('"'); ++i; }
        else if (c == '"') { f.store(); state = State::AfterQuote; }
        else f.add(c);
        break;
      case State::AfterQuote:
        if (end) return f.stored;
        if (c == ',') state = State::Between;
        break;
    }
  }
}

int read_fields(platform::clib::Stream* file, int n, char* const* buffers, int count, const char** fields) {
  char line[kFieldLineBuffer];
  if (!read_line(line, n, file)) return -1;
  return split_fields(line, buffers, count, fields);
}

int read_whole_line_fields(platform::clib::Stream* file, int n, char* const* buffers, int count,
                           const char** fields) {
  char line[kFieldLineBuffer];
  if (!read_whole_line(line, n, file)) return -1;
  return split_fields(line, buffers, count, fields);
}

}  // namespace dos
