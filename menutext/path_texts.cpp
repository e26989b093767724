// Taking DOS paths apart.
#include "menutext/path_texts.h"

#include <vector>

#include "int21/dos.h"
#include "sjis/text.h"

namespace menutext {

namespace {

// A double-byte character may have 0x5C, the code of '\', as its second byte. The length test
// passes over it only when i stands at the start of a character, so callers must step by whole
// characters.
bool is_separator(const char* text, size_t i) {
  return sjis::char_length(text, i) == 1 && (text[i] == '\\' || text[i] == '/');
}

// The current directory of a drive letter as "X:\dir"; "X:\" when unknown.
std::string current_dir_of(char letter) {
  std::string root = std::string(1, letter) + ":\\";
  char dir[64];
  // Bit 0x20 makes the letter small, so 'B' and 'b' both give drive 2.
  int drive = (letter | 0x20) - 'a' + 1;
  if (platform::dos::get_current_dir(drive, dir) != 0) return root;
  return root + dir;
}

// "X:" and the parts after it, "." and ".." resolved.
std::string normalised(const std::string& path) {
  std::vector<std::string> parts;
  const char* p = path.c_str();
  std::string part;
  // Empty parts are dropped, so callers may join with one '\' too many: "A:\" and "X" joined as
  // "A:\\X" still give "A:\X".
  auto end_part = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (size_t i = 2; p[i];) {
    size_t len = sjis::char_length(p, i);
    if (is_separator(p, i)) {
      end_part();
    } else {
      part.append(p + i, len);
    }
    i += len;
  }
  // No separator follows the last part, so the loop leaves it in part.
  end_part();
  std::string out = path.substr(0, 2) + "\\";
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? "\\" : "") + parts[k];
  return out;
}

}  // namespace

const char* last_part(const char* path) {
  const char* last = path;
  for (size_t i = 0; path[i]; i += sjis::char_length(path, i)) {
    if (sjis::char_length(path, i) == 1 && (path[i] == '\\' || path[i] == '/' || path[i] == ':')) last = path + i + 1;
  }
  return last;
}

std::string directory_of(const char* path) {
  const char* last = last_part(path);
  size_t n = static_cast<size_t>(last - path);
  // "A:\MAIN.MNU" has n = 3 and keeps the '\' of its root; "A:\DIR\MAIN.MNU" goes from n = 7 to 6.
  if (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/') && !(n == 3 && path[1] == ':')) --n;
  return std::string(path, n);
}

std::string full_path(const std::string& dir, const char* name) {
  if (sjis::starts_with_drive(name)) {
    if (is_separator(name, 2)) return normalised(name);
    return normalised(current_dir_of(name[0]) + "\\" + (name + 2));
  }
  // The first two bytes of dir are taken as its drive, so dir must begin with one.
  if (is_separator(name, 0)) return normalised(dir.substr(0, 2) + name);
  return normalised(dir + "\\" + name);
}

std::string upper_case(const std::string& text) {
  std::string out = text;
  sjis::upper_ascii_letters(out.data());
  return out;
}

}  // namespace menutext
