// The text editor's lines: private copies of the caller's lines, the
// operations that insert, delete, split and join them, and the size count:
// the length the lines give when they are joined, by default the non-empty
// lines with one separator between each two; a caller whose join writes
// more (the command editor doubles each '&' of a line) gives its own
// measure.
//
// Every line is NUL-terminated and at most `width` bytes long; every byte
// after its end is 0. Positions are byte indexes; a double-byte character
// (lead byte 0x81-0x9F or 0xE0-0xFC and a trail byte) is never split.
#pragma once

namespace editor {

inline constexpr int kMaxEditorWidth = 160;
inline constexpr int kMaxEditorLines = 50;

// The length of count lines once joined.
using JoinedLength = int (*)(const char* const* lines, int count);

struct EditorLines {
  char text[kMaxEditorLines][kMaxEditorWidth + 1];
  int width;  // the longest line in bytes
  int count;  // lines in use
  JoinedLength joined_length = nullptr;  // null: one separator between lines

  // Copies the caller's lines, each cut to at most width bytes (between
  // characters).
  void load(int width, int count, const char* const* from);
  // Copies the lines back; each of the caller's lines holds width + 1 bytes.
  void store(char* const* to) const;

  int length(int line) const;
  bool last_is_empty() const { return length(count - 1) == 0; }
  int size_count() const;
  // The size count when line `line` holds `line_text` instead.
  int size_with(int line, const char* line_text) const;
  // The size count when `line_text` is inserted as line `at` (the last
  // line drops off).
  int size_with_inserted(int at, const char* line_text) const;

  // Puts text (cut to width between characters) in as line `at`; the lines
  // from there move down and the last one drops off.
  void insert_line(int at, const char* line);
  // Takes line `at` out; the lines below move up and the last becomes empty.
  void delete_line(int at);
  // Line `line` ends at col; what followed becomes the next line.
  void split(int line, int col);
  // Appends the next line to `line`; what does not fit the width stays on
  // the next line, which is deleted when nothing is left of it.
  void join_next(int line);
  // Removes n bytes at col of a line.
  void remove_bytes(int line, int col, int n);
  void set_line(int line, const char* from);

 private:
  int measure(const char* const* lines) const;
};

}  // namespace editor
