// The line list of the text editor. Character boundaries are found by
// walking a line from its start, so that a trail byte is never taken for the
// first byte of the next character.
#include "editor/editor_lines.h"

#include <cstring>

#include "sjis/text.h"

namespace editor {

namespace {

int text_length(const char* text) { return static_cast<int>(std::strlen(text)); }

// The most bytes of text, at most limit, that end between two characters.
int fitting_length(const char* text, int limit) {
  int n = text_length(text);
  return n <= limit ? n : sjis::pair_start_at(text, limit);
}

// One separator between each two non-empty lines.
int separated_length(const char* const* lines, int count) {
  int total = 0;
  int filled = 0;
  for (int i = 0; i < count; ++i) {
    int n = text_length(lines[i]);
    if (n == 0) continue;
    total += n;
    ++filled;
  }
  return filled > 1 ? total + filled - 1 : total;
}

}  // namespace

void EditorLines::load(int w, int n, const char* const* from) {
  std::memset(text, 0, sizeof text);
  width = w;
  count = n;
  for (int i = 0; i < count; ++i) {
    if (!from[i]) continue;
    // Reads at most width + 1 bytes of the caller's line, the room it has.
    char copy[kMaxEditorWidth + 2] = {};
    std::memcpy(copy, from[i], strnlen(from[i], width + 1));
    set_line(i, copy);
  }
}

void EditorLines::store(char* const* to) const {
  for (int i = 0; i < count; ++i) {
    if (to[i]) std::memcpy(to[i], text[i], length(i) + 1);
  }
}

int EditorLines::length(int line) const { return text_length(text[line]); }

int EditorLines::measure(const char* const* lines) const {
  return (joined_length ? joined_length : separated_length)(lines, count);
}

int EditorLines::size_count() const {
  const char* lines[kMaxEditorLines];
  for (int i = 0; i < count; ++i) lines[i] = text[i];
  return measure(lines);
}

int EditorLines::size_with(int line, const char* line_text) const {
  const char* lines[kMaxEditorLines];
  for (int i = 0; i < count; ++i) lines[i] = i == line ? line_text : text[i];
  return measure(lines);
}

int EditorLines::size_with_inserted(int at, const char* line_text) const {
  const char* lines[kMaxEditorLines];
  for (int i = 0, from = 0; i < count; ++i) lines[i] = i == at ? line_text : text[from++];
  return measure(lines);
}

void EditorLines::insert_line(int at, const char* line) {
  if (at < 0 || at >= count) return;
  std::memmove(text[at + 1], text[at], sizeof text[0] * (count - 1 - at));
  set_line(at, line);
}

void EditorLines::delete_line(int at) {
  std::memmove(text[at], text[at + 1], sizeof text[0] * (count - 1 - at));
  std::memset(text[count - 1], 0, sizeof text[0]);
}

void EditorLines::split(int line, int col) {
  char rest[kMaxEditorWidth + 1];
  std::memcpy(rest, text[line] + col, sizeof rest - col);
  std::memset(text[line] + col, 0, sizeof text[0] - col);
  insert_line(line + 1, rest);
}

void EditorLines::join_next(int line) {
  char joined[2 * kMaxEditorWidth + 1] = {};
  sjis::TextBuilder(joined, sizeof joined).append(text[line]).append(text[line + 1]);
  int keep = fitting_length(joined, width);
  char kept[kMaxEditorWidth + 1] = {};
  std::memcpy(kept, joined, keep);
  set_line(line, kept);
  if (joined[keep] == 0) {
    delete_line(line + 1);
  } else {
    set_line(line + 1, joined + keep);
  }
}

void EditorLines::remove_bytes(int line, int col, int n) {
  char* t = text[line];
  int len = length(line);
  std::memmove(t + col, t + col + n, len - col - n);
  std::memset(t + len - n, 0, n);
}

void EditorLines::set_line(int line, const char* from) {
  std::memset(text[line], 0, sizeof text[0]);
  std::memcpy(text[line], from, fitting_length(from, width));
}

}  // namespace editor
