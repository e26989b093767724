// Drawing the function-key editor: a green frame over rows 1-23 with rules
// at columns 11 and 18 (ASCII with /K), reversed green headings on row 2,
// and for each key its name, label and string on rows 3-22.
#include "tool/function_key_screen.h"

#include <cstdio>

#include "config/config_file.h"
#include "config/settings.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"

namespace tool {

namespace {

using screen::kGreen;
constexpr uint8_t kGreenReversed = screen::reversed(kGreen);
// The path shows inside the brackets of the title line.
constexpr int kPathCol = 27, kPathWidth = 48;

void draw_title_line() {
  // The title and its blanks take 26 cells, so the bracket opens at column 26 and the path starts
  // just inside it; the limit of 48 keeps a longer path off the closing bracket at column 75.
  screen::put_text(0, 0, kGreen, "　ファンクションキー定義  [                                                ]"_sj);
  screen::put_text_n(kPathCol, 0, key_data_attr(), config::config_path, kPathWidth);
}

void draw_rules() {
  if (config::ascii_frames()) {
    screen::draw_box_ascii(0, 1, 79, 23, kGreen);
    screen::draw_vline_ascii(11, 1, 23, kGreen);
    screen::draw_vline_ascii(18, 1, 23, kGreen);
  } else {
    screen::draw_box(0, 1, 79, 23, kGreen, 1);
    screen::draw_vline(11, 1, 23, kGreen, 0);
    screen::draw_vline(18, 1, 23, kGreen, 0);
  }
}

void draw_headings() {
  screen::put_text(1, 2, kGreenReversed, " ﾌｧﾝｸｼｮﾝｷｰ"_sj);
  screen::put_text(12, 2, kGreenReversed, " ﾍｯﾀﾞ "_sj);
  // The reversed bar over columns 19-78 goes in before the two texts on it, which it would
  // otherwise wipe.
  screen::clear_cells(kStringCol, 2, kGreenReversed, kStringWidth);
  screen::put_text(42, 2, kGreenReversed, "コ　マ　ン　ド"_sj);
  // Brackets at 73 and 77 leave columns 74-76 for the string input's counter, enough for three
  // digits.
  screen::put_text(73, 2, kGreenReversed, "[   ]");
}

void draw_key_name(int entry) {
  char name[16];
  // Entry 9 gives f･10 and entry 10 SHIFT+f･1; either form takes at most 10 cells and so stops
  // short of the rule at column 11.
  const char* format = entry < 10 ? "      f･%d"_sj : "SHIFT+f･%d"_sj;
  std::snprintf(name, sizeof name, format, entry % 10 + 1);
  screen::put_text(1, key_row(entry), kGreen, name);
}

}  // namespace

// The one-row vertical pieces go in first and the horizontal rule then runs across them; the
// corners at columns 0 and 79 are not redrawn.
void draw_bottom_rule() {
  constexpr int kRow = 23;
  if (config::ascii_frames()) {
    screen::draw_vline_ascii(11, kRow, kRow, kGreen);
    screen::draw_vline_ascii(18, kRow, kRow, kGreen);
    screen::draw_hline_ascii(1, 78, kRow, kGreen);
  } else {
    screen::draw_vline(11, kRow, kRow, kGreen, 0);
    screen::draw_vline(18, kRow, kRow, kGreen, 0);
    screen::draw_hline_joined(1, 78, kRow, kGreen, 0);
  }
}

uint8_t key_data_attr() { return static_cast<uint8_t>(config::settings.data); }
uint8_t key_edit_attr() { return static_cast<uint8_t>(config::settings.data_reversed); }

void show_key_label(int entry) {
  screen::put_field(kLabelCol, key_row(entry), key_data_attr(), config::key_labels[entry], kLabelWidth);
}

void show_key_string(int entry) {
  // Without this, a shorter string would leave the tail of the one shown before.
  screen::clear_cells(kStringCol, key_row(entry), key_data_attr(), kStringWidth);
  screen::put_text_n(kStringCol, key_row(entry), key_data_attr(), config::key_strings[entry], kStringWidth);
}

void draw_function_key_screen() {
  draw_title_line();
  draw_rules();
  draw_headings();
  // Entry 19 lands on row 22, the last row above the bottom rule.
  for (int entry = 0; entry < kKeyEntries; ++entry) {
    draw_key_name(entry);
    show_key_label(entry);
    show_key_string(entry);
  }
}

}  // namespace tool
