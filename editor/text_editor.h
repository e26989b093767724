// The full-screen text editor: a short list of lines edited in a framed
// window with numbered lines, a ruler, a text area that scrolls both ways, a
// size count against a maximum, insert and overwrite modes, line cut, copy
// and paste, and saving the lines to a text file.
//
// The editor works on private copies of the caller's lines and writes them
// back only when the user leaves with the exit key; ESC leaves them as they
// were. The line clipboard (f7, f8, f9) lasts from call to call.
#pragma once

#include <cstdint>

#include "editor/editor_lines.h"
#include "screen/keyboard.h"
#include "ui/line_input.h"

namespace editor {

// Results of run_text_editor besides 0.
inline constexpr int kEditorNoBuffer = -1;
inline constexpr int kEditorTooLarge = -4;

// What the editor is given besides the lines, named where it is called:
// run_text_editor({.width = 126, .line_count = 50, ...}, lines).
struct TextEditorOptions {
  int width = 0;       // the longest line in bytes (at most 160)
  int line_count = 0;  // at most 50
  // The window, which must leave room for at least one text row and one
  // text column.
  int left = 0, top = 0, right = 0, bottom = 0;
  uint8_t attr = 0;          // the editor colour
  const char* title = "";    // on the frame
  screen::KeyCode exit_key = 0;  // ends editing and gives the lines back
  int max_size = 0;          // the limit of the size count
  const char* help = "";     // the key help on the last row
  ui::IdleRoutine idle = nullptr;  // called while no key is waiting
  // What the size count counts: the length of the lines once the caller
  // joins them (null: the non-empty lines with one separator between each
  // two).
  JoinedLength joined_length = nullptr;
};

// Edits line_count lines: `lines` holds that many pointers, each to a line
// of width + 1 bytes (a null one reads as empty and is not written back).
// 0 after the exit key or ESC; kEditorTooLarge for a width, line count or
// window outside the limits above; kEditorNoBuffer when no text buffer can
// be made; the negative result of win_open when the window cannot open.
int run_text_editor(const TextEditorOptions& options, char* const* lines);

// The attribute of the editor's dialogs for an editor colour: a colour that
// stands out against it (cyan for black, which has none of its own).
uint8_t contrast_attribute(uint8_t attr);

}  // namespace editor
