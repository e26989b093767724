// One call of the text editor as its parts share it: the lines, the window
// and its text buffer, the cursor and scroll positions, and what the screen
// shows of them. The layout, the key handlers and the saving each work on
// this record; only one editor call runs at a time.
#pragma once

#include <cstdint>

#include "editor/editor_lines.h"
#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace editor {

inline constexpr int kMaxFileName = 63;
inline constexpr uint8_t kTextAttr = 0xE1;  // the text is white whatever the editor colour

struct EditorSession {
  // What the caller asked for.
  EditorLines lines;
  ui::Rect frame;
  uint8_t attr;
  const char* title;
  const char* help;
  screen::KeyCode exit_key;
  int max_size;
  ui::IdleRoutine idle;
  // The layout.
  int text_width;    // text columns in the window
  int visible_rows;  // text rows in the window
  uint8_t contrast;  // the dialogs' attribute
  int window = -1;
  int buffer = -1;
  // The edit.
  int line = 0;
  int column = 0;
  bool insert = true;
  int scroll_x = 0, scroll_y = 0;
  ui::TypedPairs typed;  // the bytes of a double-byte character being typed
  char file_name[kMaxFileName + 1] = {};
  bool done = false;
  bool give_back = false;
  // What the screen shows.
  int shown_scroll_x = -1, shown_scroll_y = -1;
  int shown_size = -1;
  int lit_label_row = -1, lit_ruler_col = -1;
  bool text_changed = false;  // the buffer holds lines the window does not show yet
};

// Layout (editor_layout.cpp).
void draw_layout(EditorSession& s);
void draw_mode_name(const EditorSession& s);
// Brings the marks, labels, ruler and text area up to date with the edit,
// showing the text buffer once if anything of it changed.
void refresh(EditorSession& s);
// Rewrites lines of the text buffer (each as a field of the full width).
void write_line(EditorSession& s, int line);
void write_lines_from(EditorSession& s, int line);

// Keys (editor_keys.cpp): acts on one key; sets done when it ends the call.
void handle_key(EditorSession& s, screen::KeyCode key, uint8_t byte);
// The key map's rows of the editing keys (the exit key and ESC aside).
std::span<const screen::KeyMapRow> editing_key_rows();

// Saving (editor_save.cpp): asks for a file name and writes the lines.
void save_lines(EditorSession& s);

}  // namespace editor
