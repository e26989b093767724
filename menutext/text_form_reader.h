// Reading the text form back (see text_form_writer.h for its layout and
// text_values.h for its texts). The document is TOML in UTF-8, parsed by
// toml++; every text must have a Shift-JIS form and fit its field, every
// key must be one of the form's, and nothing is taken half: a document with
// one fault is refused whole, with the line of the fault and the reason.
#pragma once

#include <string>
#include <vector>

#include "menutext/kept_bytes.h"
#include "menutext/menu_fields.h"
#include "menutext/menu_files.h"

namespace menutext {

struct TextError {
  int line = 0;        // 0 when the fault has no line
  std::string reason;  // CP932
};

struct MenuText {
  MenuFields fields;
  std::string name;  // CP932; empty when the document has none
  std::vector<KeptRun> kept;
  // The lines of the item texts, to name the text that overfills the pieces.
  int dir_line[kItemCount] = {};
  int command_line[kItemCount] = {};
};

// Reads a document (UTF-8). 0, or -1 with err filled.
int read_text_form(const std::string& utf8, MenuText& out, TextError& err);

}  // namespace menutext
