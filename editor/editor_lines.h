// The text editor's lines: private copies of the caller's lines, the
// operations that insert, delete, split and join them, and the size count
// (the length the lines give when they are joined with one separator
// between each two non-empty lines).
//
// Every line is NUL-terminated and at most `width` bytes long; every byte
// after its end is 0. Positions are byte indexes; a double-byte character
// (lead byte 0x81-0x9F or 0xE0-0xFC and a trail byte) is never split.
#pragma once

namespace editor {

inline constexpr int kMaxEditorWidth = 160;
inline constexpr int kMaxEditorLines = 50;

struct EditorLines {
  char text[kMaxEditorLines][kMaxEditorWidth + 1];
  int width;  // the longest line in bytes
  int count;  // lines in use

  // Copies the caller's lines, each cut to at most width bytes (between
  // characters).
  void load(int width, int count, const char* const* from);
  // Copies the lines back; each of the caller's lines holds width + 1 bytes.
  void store(char* const* to) const;

  int length(int line) const;
  bool last_is_empty() const { return length(count - 1) == 0; }
  int size_count() const;
  // The size count when line `line` is `new_length` bytes long.
  int size_with(int line, int new_length) const;
  // The size count when a line of that length is inserted.
  int size_with_inserted(int new_length) const;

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
  // Puts n bytes in at col of a line; the caller makes sure they fit.
  void insert_bytes(int line, int col, const char* bytes, int n);
  void set_line(int line, const char* from);
};

}  // namespace editor
