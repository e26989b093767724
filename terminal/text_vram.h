// The PC-98 text VRAM: two pages, each a code plane and an attribute plane of
// 4096 bytes (2048 16-bit cells: the 2000 visible cells of 80 x 25 and the
// spare end). Page 0 is what the presenter shows.
//
// Hardware addresses, for orientation: code plane page 0 at segment A000h,
// page 1 at A100h; attribute plane page 0 at A200h, page 1 at A300h.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kVramCells = 2048;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVisibleCells = kScreenColumns * kScreenRows;

struct TextVram {
  uint16_t code[2][kVramCells];
  uint16_t attr[2][kVramCells];
};

// The machine's text VRAM; words written are shown at the next presentation.
TextVram& text_vram();

}  // namespace platform
