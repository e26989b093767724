// The installer's one screen: the title row, the two frames, the labels and
// brackets of the eight settings, and the values at rest.
#pragma once

#include <cstdint>

namespace installer {

inline constexpr int kValueCol = 10;
inline constexpr int kValueWidth = 63;
inline constexpr int kSaverSecondsCol = 53;
inline constexpr int kSaverSecondsRow = 14;
inline constexpr int kSaverSecondsWidth = 5;
inline constexpr int kChoiceRow = 16;

// The buffer and screen row of the text positions (1-6 and 8); null and -1
// for the others.
char* text_value(int pos);
int text_row(int pos);

// The two options of a choice position (9 retract, 10 display_form).
struct Choice {
  int16_t* value;
  int col[2];  // option 0 and option 1
  int cells;
};
Choice choice_of(int pos);

// Draws the whole screen with every value at rest.
void draw_form_screen();

// A value at rest: put_field in white (text), "%5d" (saver seconds).
void show_text_value(int pos);
void show_saver_seconds();
// The option attributes of a choice: the selected one, the other one.
void show_choice(int pos, uint8_t selected, uint8_t other);

}  // namespace installer
