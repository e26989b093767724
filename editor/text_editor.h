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

// width: the longest line in bytes (at most 160); line_count: at most 50;
// lines: line_count pointers, each to a line of width + 1 bytes (a null one
// reads as empty and is not written back); the window rectangle must leave
// room for at least one text row and one text column. attr: the editor
// colour; exit_key: the KeyCode that ends editing and gives the lines back;
// max_size: the limit of the size count; idle: called while no key is
// waiting (may be null); joined_length: what the size count counts, the
// length of the lines once the caller joins them (null: the non-empty
// lines with one separator between each two).
//
// 0 after the exit key or ESC; kEditorTooLarge for a width, line count or
// window outside those limits; kEditorNoBuffer when no text buffer can be
// made; the negative result of win_open when the window cannot open.
int run_text_editor(int width, int line_count, int left, int top, int right, int bottom, uint8_t attr,
                    const char* title, char* const* lines, screen::KeyCode exit_key, int max_size,
                    const char* help, ui::IdleRoutine idle, JoinedLength joined_length = nullptr);

// The attribute of the editor's dialogs for an editor colour: a colour that
// stands out against it (cyan for black, which has none of its own).
uint8_t contrast_attribute(uint8_t attr);

}  // namespace editor
