// Key paths for the editor's scenario tests: from the title to any field,
// and from any field out of the program.
#pragma once

#include <string>

namespace tool_test {

// Keys that take the cursor from the title (position 1) to a position: the
// head fields by Enter, an item's header by down, its directory and
// command by Enter from there (the texts on the way must pass their rules).
inline std::string path_to(int position) {
  if (position <= 3) return position == 1 ? "" : position == 2 ? "<RET>" : "<RET><RET>";
  int item = (position - 5) / 3;
  std::string keys = "<DN>";
  for (int i = 0; i < item; ++i) keys += "<DN>";
  for (int f = 0; f < (position - 5) % 3; ++f) keys += "<RET>";
  return keys;
}

// Keys that lead out of the program from a position: f3 back to the title,
// f3 to the prompt, f3 to quit.
inline std::string way_out(int position) {
  int presses = position == 0 ? 0 : position <= 3 ? position - 1 : (position - 5) % 3 + 1;
  std::string keys;
  for (int i = 0; i < presses + (position == 0 ? 1 : 2); ++i) keys += "<F3>";
  return keys;
}

}  // namespace tool_test
