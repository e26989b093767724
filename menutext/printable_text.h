// Texts that come from files (names read from a disk image, titles and
// headers of menus) made safe to print on a terminal: a control byte in a
// name could otherwise move the cursor or clear the screen (ESC [2J). Each
// control byte shows in caret notation (ESC as ^[, DEL as ^?), and a byte
// that is no character of Shift-JIS (0x80, 0xA0, 0xFD-0xFF, a lead byte
// without its trail byte) as <XX> in hexadecimal; everything else stays.
#pragma once

#include <string>
#include <string_view>

namespace menutext {

std::string printable(std::string_view cp932);

}  // namespace menutext
