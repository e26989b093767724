// How the presenter shows a user-defined character: by the picture of a
// pattern it knows, a box for any other defined pattern, blank when none.
#pragma once

#include <cstdint>

namespace platform {

struct UserCharPicture {
  char32_t cp;     // 0: nothing defined
  bool ambiguous;  // of ambiguous East Asian width; otherwise narrow
};

UserCharPicture user_char_picture(uint16_t jis);

}  // namespace platform
