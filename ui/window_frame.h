// The frame styles of windows: which frame, corners, title place and shadow
// each type value stands for, and the drawing of them.
#pragma once

#include <cstdint>

#include "ui/window.h"

namespace ui {

// Whether a type has a title bar inside the frame (text starts a row lower).
bool has_title_bar(int type);
// Whether a type has a shadow one column right and one row below the frame.
bool has_shadow(int type);

// Draws the frame, title and shadow of the type over the outer rectangle,
// which the caller has already filled. title is at most the frame's width.
void draw_window_frame(int type, const Rect& frame, uint8_t attr, const char* title);

}  // namespace ui
