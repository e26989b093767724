// The text VRAM itself: plain arrays, drawn by the presenter.
#include "terminal/text_vram.h"

namespace platform {

TextVram& text_vram() {
  static TextVram vram;
  return vram;
}

}  // namespace platform
