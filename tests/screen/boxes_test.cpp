// Joints: every row of the two joint tables, the corners of boxes and the
// ASCII family, as pictures of a small screen.
#include "screen/boxes.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "terminal/headless.h"

namespace {

using namespace screen;

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    select_text_page(0);
  }
  // Columns 0-9 of rows top..top+n-1 as text.
  static std::string picture(int top, int n, int width = 10) {
    std::string out;
    for (int r = top; r < top + n; ++r) {
      std::string line = platform::headless::screen_line(r);
      // Each line-graphic glyph is 3 UTF-8 bytes; ASCII is 1.
      int cols = 0;
      size_t i = 0;
      while (cols < width && i < line.size()) {
        size_t len = (static_cast<unsigned char>(line[i]) < 0x80) ? 1 : 3;
        out.append(line, i, len);
        i += len;
        ++cols;
      }
      out += '\n';
    }
    return out;
  }
};

TEST_F(Boxes, RoundedBoxOnAnEmptyScreen) {
  draw_box(0, 1, 79, 23, 0xA1, 1);
  EXPECT_EQ(code_at(0, 1), 0x9C);
  EXPECT_EQ(code_at(79, 1), 0x9D);
  EXPECT_EQ(code_at(0, 23), 0x9E);
  EXPECT_EQ(code_at(79, 23), 0x9F);
  EXPECT_EQ(code_at(40, 1), 0x95);
  EXPECT_EQ(code_at(40, 23), 0x95);
  EXPECT_EQ(code_at(0, 12), 0x96);
  EXPECT_EQ(code_at(79, 12), 0x96);
  draw_vline(11, 1, 23, 0xA1, 0);  // a divider across it
  EXPECT_EQ(code_at(11, 1), 0x91);
  EXPECT_EQ(code_at(11, 23), 0x90);
  EXPECT_EQ(code_at(11, 12), 0x96);
}

TEST_F(Boxes, VerticalLineJoints) {
  // Three horizontal lines: reaching both sides, only the left, only the right.
  draw_hline(0, 8, 0, 0xE1);
  draw_hline(0, 4, 2, 0xE1);
  draw_hline(4, 8, 4, 0xE1);
  draw_vline(4, 0, 4, 0xE1, 0);
  draw_hline(0, 8, 6, 0xE1);
  draw_hline(4, 8, 8, 0xE1);
  draw_hline(0, 4, 10, 0xE1);
  draw_vline(4, 6, 10, 0xE1, 1);
  EXPECT_EQ(picture(0, 11),
            "────┬──── \n"
            "    │     \n"
            "────┤     \n"
            "    │     \n"
            "    └──── \n"
            "          \n"
            "────┬──── \n"
            "    │     \n"
            "    ├──── \n"
            "    │     \n"
            "────╯     \n");
}

TEST_F(Boxes, VerticalLineJointTableRows) {
  // Each case: which sides of the crossed cell hold 0x95, where on the line.
  struct Case {
    bool left, right;
    int at;  // 0 first, 1 last, 2 between
    int rounded;
    uint16_t code;
  } cases[] = {
      {true, true, 0, 0, 0x91},  {true, false, 0, 0, 0x99}, {false, true, 0, 1, 0x9C}, {true, true, 1, 0, 0x90},
      {true, false, 1, 1, 0x9F}, {false, true, 1, 0, 0x9A}, {true, true, 2, 0, 0x8F},  {true, false, 2, 0, 0x92},
      {false, true, 2, 0, 0x93}, {false, false, 0, 0, 0x96}, {false, false, 2, 0, 0x96},
  };
  for (const auto& c : cases) {
    platform::headless::install();
    put_cell(5, 5, 0xE1, 0x95);
    if (c.left) put_cell(4, 5, 0xE1, 0x95);
    if (c.right) put_cell(6, 5, 0xE1, 0x95);
    int from = c.at == 0 ? 5 : 3;
    int to = c.at == 1 ? 5 : 7;
    draw_vline(5, from, to, 0xE1, c.rounded);
    EXPECT_EQ(code_at(5, 5), c.code) << c.left << c.right << c.at;
  }
}

TEST_F(Boxes, HorizontalLineJointTableRows) {
  struct Case {
    bool up, down;
    int at;  // 0 first, 1 last, 2 between
    int rounded;
    uint16_t code;
  } cases[] = {
      {true, true, 0, 0, 0x93},  {true, false, 0, 0, 0x9A}, {false, true, 0, 1, 0x9C},  {false, false, 0, 0, 0x93},
      {true, true, 1, 0, 0x92},  {true, false, 1, 1, 0x9F}, {false, true, 1, 0, 0x99},  {false, false, 1, 0, 0x95},
      {true, true, 2, 0, 0x8F},  {true, false, 2, 0, 0x90}, {false, true, 2, 0, 0x91},  {false, false, 2, 0, 0x95},
  };
  for (const auto& c : cases) {
    platform::headless::install();
    put_cell(5, 5, 0xE1, 0x96);
    if (c.up) put_cell(5, 4, 0xE1, 0x96);
    if (c.down) put_cell(5, 6, 0xE1, 0x96);
    int from = c.at == 0 ? 5 : 3;
    int to = c.at == 1 ? 5 : 7;
    draw_hline_joined(from, to, 5, 0xE1, c.rounded);
    EXPECT_EQ(code_at(5, 5), c.code) << c.up << c.down << c.at;
    EXPECT_EQ(code_at(from == 5 ? 6 : 3, 5), 0x95);
  }
}

TEST_F(Boxes, JointsAndCornersDoNotCountAsLines) {
  put_cell(3, 3, 0xE1, 0x91);
  draw_vline(3, 2, 4, 0xE1, 0);
  EXPECT_EQ(code_at(3, 3), 0x96);
  // At column 0 there is no left neighbour: a top-left corner.
  draw_hline(0, 5, 8, 0xE1);
  draw_vline(0, 8, 10, 0xE1, 0);
  EXPECT_EQ(code_at(0, 8), 0x98);
}

TEST_F(Boxes, AsciiFamily) {
  draw_box_ascii(0, 0, 6, 3, 0xE1);
  draw_vline_ascii(3, 0, 3, 0xE1);
  EXPECT_EQ(picture(0, 4, 7),
            "+--+--+\n"
            "|  |  |\n"
            "|  |  |\n"
            "+--+--+\n");
  draw_hline_ascii(3, 6, 2, 0xE1);  // starting on a bar: always the plus
  EXPECT_EQ(picture(2, 1, 7), "|  +--+\n");
}

TEST_F(Boxes, EmptyRangesDrawNothing) {
  draw_hline(5, 4, 0, 0xE1);
  draw_vline(0, 5, 4, 0xE1, 0);
  draw_hline_joined(5, 4, 0, 0xE1, 0);
  EXPECT_EQ(platform::headless::screen_line(0), std::string(80, ' '));
}

}  // namespace
