// INT 2Fh AX=168Eh: the title of the program's window, which is the
// terminal's title here. Control bytes of the title never reach the
// terminal. Apart from the session so that the DOS services can set the
// title without the start-up and exit code.
#include <cstring>
#include <string>

#include "cp932/cp932.h"
#include "terminal/frontend.h"
#include "terminal/session.h"

namespace platform {

void set_window_title(const char* cp932) {
  std::string utf8;
  cp932_to_utf8(cp932, std::strlen(cp932), utf8);
  std::string clean;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    size_t len = decode_utf8(utf8.data() + i, utf8.size() - i, &cp);
    bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (!control) clean.append(utf8, i, len);
    i += len;
  }
  frontend().set_title(clean.c_str());
}

}  // namespace platform
