// The joint tables of the line drawers. A cell holds a line only when its
// code word is exactly that character with high byte 0; a neighbour outside
// the screen holds nothing.
#include "screen/boxes.h"

#include "screen/text_screen.h"

namespace screen {

namespace {

enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

uint16_t corner(Corner c, int rounded) {
  return static_cast<uint16_t>((rounded ? kRoundCorners : kSquareCorners) + c);
}

bool holds(int col, int row, uint16_t code) {
  const ScreenTarget& t = screen_target();
  if (col < 0 || col >= t.columns || row < 0) return false;
  return code_at(col, row) == code;
}

enum Position { kFirst, kLast, kBetween };

Position position(int at, int from, int to) { return at == from ? kFirst : at == to ? kLast : kBetween; }

// The code for a vertical line crossing a horizontal one, by where on the
// vertical line the cell lies and which sides the horizontal line goes to.
uint16_t vertical_joint(Position pos, bool left, bool right, int rounded) {
  if (!left && !right) return kVLine;
  switch (pos) {
    case kFirst:
      return left && right ? kTeeDown : left ? corner(kTopRight, rounded) : corner(kTopLeft, rounded);
    case kLast:
      return left && right ? kTeeUp : left ? corner(kBottomRight, rounded) : corner(kBottomLeft, rounded);
    default:
      return left && right ? kCross : left ? kTeeLeft : kTeeRight;
  }
}

// The code for a horizontal line crossing a vertical one, by where on the
// horizontal line the cell lies and which sides the vertical line goes to.
uint16_t horizontal_joint(Position pos, bool up, bool down, int rounded) {
  switch (pos) {
    case kFirst:
      if (up && !down) return corner(kBottomLeft, rounded);
      if (down && !up) return corner(kTopLeft, rounded);
      return kTeeRight;
    case kLast:
      if (!up && !down) return kHLine;
      return up && down ? kTeeLeft : up ? corner(kBottomRight, rounded) : corner(kTopRight, rounded);
    default:
      if (!up && !down) return kHLine;
      return up && down ? kCross : up ? kTeeUp : kTeeDown;
  }
}

}  // namespace

void draw_hline(int col_from, int col_to, int row, uint8_t attr) {
  for (int c = col_from; c <= col_to; ++c) put_cell(c, row, attr, kHLine);
}

void draw_vline(int col, int row_from, int row_to, uint8_t attr, int rounded) {
  for (int r = row_from; r <= row_to; ++r) {
    uint16_t code = kVLine;
    if (holds(col, r, kHLine)) {
      code = vertical_joint(position(r, row_from, row_to), holds(col - 1, r, kHLine), holds(col + 1, r, kHLine),
                            rounded);
    }
    put_cell(col, r, attr, code);
  }
}

void draw_hline_joined(int col_from, int col_to, int row, uint8_t attr, int rounded) {
  for (int c = col_from; c <= col_to; ++c) {
    uint16_t code = kHLine;
    if (holds(c, row, kVLine)) {
      code = horizontal_joint(position(c, col_from, col_to), holds(c, row - 1, kVLine), holds(c, row + 1, kVLine),
                              rounded);
    }
    put_cell(c, row, attr, code);
  }
}

void draw_box(int left, int top, int right, int bottom, uint8_t attr, int rounded) {
  draw_hline(left, right, top, attr);
  draw_hline(left, right, bottom, attr);
  draw_vline(left, top, bottom, attr, rounded);
  draw_vline(right, top, bottom, attr, rounded);
}

void draw_vline_ascii(int col, int row_from, int row_to, uint8_t attr) {
  for (int r = row_from; r <= row_to; ++r) {
    bool joint = holds(col, r, '-') && (holds(col - 1, r, '-') || holds(col + 1, r, '-'));
    put_cell(col, r, attr, joint ? '+' : '|');
  }
}

void draw_hline_ascii(int col_from, int col_to, int row, uint8_t attr) {
  for (int c = col_from; c <= col_to; ++c) {
    uint16_t code = '-';
    if (holds(c, row, '|')) {
      bool crossed = holds(c, row - 1, '|') || holds(c, row + 1, '|');
      Position pos = position(c, col_from, col_to);
      code = pos == kFirst ? '+' : crossed ? '+' : pos == kLast ? '-' : '|';
    }
    put_cell(c, row, attr, code);
  }
}

void draw_box_ascii(int left, int top, int right, int bottom, uint8_t attr) {
  draw_hline_ascii(left, right, top, attr);
  draw_hline_ascii(left, right, bottom, attr);
  draw_vline_ascii(left, top, bottom, attr);
  draw_vline_ascii(right, top, bottom, attr);
}

}  // namespace screen
