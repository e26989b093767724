// Frame styles 0-9 come from a table; any type of 10 and above is itself the
// character that the frame is drawn with.
#include "ui/window_frame.h"

#include <cstring>

#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace ui {

namespace {

// Turns a frame type into a row of a style table and paints the frame from that row. The drawing
// goes in layers: edges, then corner codes, then the title, then the shadow. Later layers
// overwrite cells of earlier ones, so the order matters. The two queries read the same row, so a
// layout based on them agrees with what is drawn.
enum class Edge { kBlank, kBox, kAscii, kCharacter };

struct FrameStyle {
  Edge edge;
  int rounded;       // draw_box corners
  uint16_t corners;  // first of the four corner codes written over them; 0 none
  bool title_bar;
  bool shadow;
};

// Indexed directly by type, so the position of a row is its type number.
constexpr FrameStyle kStyles[] = {
    {Edge::kBlank, 0, 0, false, false},                    // 0 solid border
    {Edge::kBox, 0, 0, false, false},                      // 1 square box
    {Edge::kBox, 1, screen::kRoundCorners, false, false},  // 2 rounded box
    {Edge::kBox, 0, screen::kSquareCorners, true, false},  // 3 square, title bar
    {Edge::kBox, 1, screen::kRoundCorners, true, false},   // 4 rounded, title bar
    {Edge::kBox, 0, 0, false, true},                       // 5 as 1, shadow
    {Edge::kBox, 1, screen::kRoundCorners, false, true},   // 6 as 2, shadow
    {Edge::kBox, 0, screen::kSquareCorners, true, true},   // 7 as 3, shadow
    {Edge::kBox, 1, screen::kRoundCorners, true, true},    // 8 as 4, shadow
    {Edge::kAscii, 0, 0, true, false},                     // 9 "+", "-", "|", title bar
};
constexpr int kStyleCount = sizeof kStyles / sizeof kStyles[0];
// Ties the table to the first character-code type: a row added without moving kFrameCharacter
// stops the build instead of claiming a character code.
static_assert(kStyleCount == kFrameCharacter);
constexpr FrameStyle kCharacterStyle = {Edge::kCharacter, 0, 0, false, false};

// Types of 10 and above share one style, which doesn't hold the character; draw_edges takes that
// from type itself.
const FrameStyle& style_of(int type) { return type < kStyleCount ? kStyles[type] : kCharacterStyle; }

// The shadow's graphic: a lower half block.
constexpr uint16_t kShadowBlock = 0x83;

void draw_edges(int type, const FrameStyle& s, const Rect& f, uint8_t attr) {
  int width = f.right - f.left + 1;
  switch (s.edge) {
    case Edge::kBlank:
    case Edge::kCharacter: {
      uint16_t code = s.edge == Edge::kBlank ? 0x20 : static_cast<uint16_t>(type);
      screen::repeat_cell(f.left, f.top, attr, code, width);
      screen::repeat_cell(f.left, f.bottom, attr, code, width);
      // The top and bottom runs already cover the corners, so the sides need only the rows
      // between.
      for (int r = f.top + 1; r < f.bottom; ++r) {
        screen::put_cell(f.left, r, attr, code);
        screen::put_cell(f.right, r, attr, code);
      }
      break;
    }
    case Edge::kBox:
      screen::draw_box(f.left, f.top, f.right, f.bottom, attr, s.rounded);
      break;
    case Edge::kAscii:
      screen::draw_box_ascii(f.left, f.top, f.right, f.bottom, attr);
      break;
  }
}

// Corner codes are consecutive from first, in the order top left, top right, bottom left, bottom
// right.
void draw_corners(uint16_t first, const Rect& f, uint8_t attr) {
  const int cols[4] = {f.left, f.right, f.left, f.right};
  const int rows[4] = {f.top, f.top, f.bottom, f.bottom};
  for (int i = 0; i < 4; ++i) {
    const char corner[2] = {static_cast<char>(first + i), 0};
    screen::put_ank_text(cols[i], rows[i], attr, corner);
  }
}

void draw_title(const FrameStyle& s, const Rect& f, uint8_t attr, const char* title) {
  int width = f.right - f.left + 1;
  int length = static_cast<int>(std::strlen(title));
  if (s.title_bar) {
    uint8_t bar = attr | screen::kReverse;
    screen::clear_cells(f.left + 1, f.top + 1, bar, width - 2);
    screen::put_text(f.left + 1 + (width - 2 - length) / 2, f.top + 1, bar, title);
  } else {
    // An odd spare cell falls to the right: columns 10 to 29 and 5 letters give 10 + (20 - 5) / 2
    // = 17.
    screen::put_text(f.left + (width - length) / 2, f.top, attr, title);
  }
}

void draw_shadow(const Rect& f, uint8_t attr) {
  uint8_t reversed = attr | screen::kReverse;
  // Starts two columns in and ends under the right shadow column: for columns 10 to 29, 19 cells
  // from 12 to 30.
  screen::repeat_cell(f.left + 2, f.bottom + 1, reversed, kShadowBlock, f.right - f.left);
  // Not reversed, unlike the rest, so the shadow begins in the lower half of this cell.
  screen::put_cell(f.right + 1, f.top + 1, attr, kShadowBlock);
  for (int r = f.top + 2; r <= f.bottom; ++r) screen::put_cell(f.right + 1, r, reversed, 0x20);
}

}  // namespace

bool has_title_bar(int type) { return style_of(type).title_bar; }
bool has_shadow(int type) { return style_of(type).shadow; }

void draw_window_frame(int type, const Rect& frame, uint8_t attr, const char* title) {
  const FrameStyle& s = style_of(type);
  draw_edges(type, s, frame, attr);
  if (s.corners) draw_corners(s.corners, frame, attr);
  draw_title(s, frame, attr, title);
  if (s.shadow) draw_shadow(frame, attr);
}

}  // namespace ui
