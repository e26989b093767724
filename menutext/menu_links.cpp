// Finding the runtime's command line in commands.
#include "menutext/menu_links.h"

#include <cstring>

#include "dos/text_parts.h"
#include "menufile/command_join.h"
#include "menutext/path_texts.h"
#include "sjis/text.h"

namespace menutext {

namespace {

using namespace menufile;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words of a command line as a DOS program's start-up code takes them:
// blanks separate, double quotes group (and go).
std::vector<std::string> words_of(const char* line) {
  // The line ZORVA "/S=BLANK" MAIN gives the words ZORVA, /S=BLANK and MAIN. A quote that is never
  // closed takes the rest of the line into its word, and a lone pair of quotes gives an empty
  // word.
  std::vector<std::string> words;
  size_t n = std::strlen(line);
  size_t i = 0;
  while (i < n) {
    while (i < n && is_blank(line[i])) ++i;
    if (i >= n) break;
    std::string word;
    bool quoted = false;
    while (i < n && (quoted || !is_blank(line[i]))) {
      // Stepping by whole characters keeps the second byte of a double-byte character from being
      // read as a quote.
      size_t len = sjis::char_length(line, i);
      if (len == 1 && line[i] == '"') {
        quoted = !quoted;
      } else {
        word.append(line + i, len);
      }
      i += len;
    }
    words.push_back(word);
  }
  return words;
}

bool is_runtime(const std::string& word) {
  std::string program = upper_case(last_part(word.c_str()));
  return program == "ZORVA" || program == "ZORVA.EXE" || program == "ZORVA.COM";
}

}  // namespace

bool runtime_menu_name(const char* part, std::string& name) {
  std::vector<std::string> words = words_of(part);
  name.clear();
  if (words.empty() || !is_runtime(words[0])) return false;
  for (size_t w = 1; w < words.size(); ++w) {
    // There is no break, so the last name wins: "ZORVA A /F B" gives B. With options alone name
    // stays empty and the result is still true.
    if (!words[w].empty() && words[w][0] != '/') name = words[w];
  }
  return true;
}

std::vector<MenuLink> menu_links(const MenuModel& m) {
  std::vector<MenuLink> links;
  for (int i = 0; i < kItemCount; ++i) {
    char copy[kCommandTextSize];
    // The split gets a writable copy, because the model is const here.
    sjis::copy_text(copy, sizeof copy, m.item_command_text[i]);
    char* parts[kCommandTextSize / 2 + 2];
    int count = dos::split_at(copy, parts, kCommandTextSize / 2 + 2, kCommandSeparator);
    for (int p = 0; p < count; ++p) {
      std::string name;
      if (runtime_menu_name(parts[p], name)) links.push_back({i, p + 1, name, m.file.body.item_header[i]});
    }
  }
  // Item -1 and part 0 mark this link as belonging to no command, since real parts count from 1.
  if (m.file.body.next_menu[0]) links.push_back({-1, 0, m.file.body.next_menu, ""});
  return links;
}

}  // namespace menutext
