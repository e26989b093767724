// The key map drawn over the screen: a framed table in the middle of the
// page with the map's title, one row for each key (the PC key, the PC-98
// key it stands for, what it does) and a line saying that any key closes
// it.
//
// It is drawn into a copy of page 0: the VRAM is never touched, so the
// program goes on unaware (a clock keeps moving under the table) and the
// screen comes back exactly as the page holds it when the table closes.
#pragma once

#include <cstdint>

#include "terminal/f12_key_map.h"
#include "terminal/text_vram.h"

namespace platform {

// Key rows that the table holds: the screen's rows less the two frame
// lines and the heading. A map with more shows its first ones.
inline constexpr int kKeyMapRows = kScreenRows - 3;

struct ScreenPage {
  uint16_t code[kVisibleCells];
  uint16_t attr[kVisibleCells];
};

// Copies the page (80 x 25 code and attribute words) into out and draws
// the map over it.
void draw_key_map(const KeyMap& map, const uint16_t* codes, const uint16_t* attrs, ScreenPage* out);

}  // namespace platform
