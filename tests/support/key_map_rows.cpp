// The key map as text through the platform's own row making and names.
#include "tests/support/key_map_rows.h"

#include <cstring>

#include "cp932/cp932.h"
#include "terminal/f12_key_map.h"

namespace test {

namespace {

// CP932 text as UTF-8; the one-cell arrows 1Ch-1Fh of the key names as the
// arrows they show.
std::string utf8(const char* cp932) {
  // Indexed by code minus 1Ch, so the order must follow the codes: 1Eh picks entry 2, "↑".
  static const char* const kArrows[] = {"→", "←", "↑", "↓"};
  std::string out;
  const char* run = cp932;
  for (const char* p = cp932;; ++p) {
    uint8_t b = static_cast<uint8_t>(*p);
    // Testing single bytes cannot cut a kanji in two, because CP932 trail bytes start at 40h. The
    // terminating 0 ends a run just as an arrow does, so the text after the last arrow is
    // converted too.
    if (b == 0 || (b >= 0x1C && b <= 0x1F)) {
      platform::cp932_to_utf8(run, static_cast<size_t>(p - run), out);
      if (b == 0) return out;
      out += kArrows[b - 0x1C];
      run = p + 1;
    }
  }
}

std::string names(const platform::ShownRow& r, const char* (*name)(platform::MapKey)) {
  std::string out;
  for (int k = 0; k < r.key_count; ++k) out += (k ? ", " : "") + utf8(name(r.keys[k]));
  return out;
}

}  // namespace

std::vector<std::string> key_map_rows() {
  platform::ShownRow rows[platform::kMapKeyCount];
  // One slot per map key is room enough, since a row names at least one key and no key is in two
  // rows.
  int n = platform::shown_rows(platform::key_map(), rows, platform::kMapKeyCount);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(names(rows[i], platform::pc_key_name) + " | " + names(rows[i], platform::pc98_key_name) + " | " +
                  utf8(rows[i].action));
  }
  return out;
}

std::string key_map_title() { return utf8(platform::key_map().title); }

std::string key_map_action(const std::string& pc98_key) {
  platform::ShownRow rows[platform::kMapKeyCount];
  int n = platform::shown_rows(platform::key_map(), rows, platform::kMapKeyCount);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < rows[i].key_count; ++k) {
      // Compared after conversion, so an arrow key is asked for as "←", not by its control code.
      // The match is exact: "f1" finds the row, "F1" does not.
      if (utf8(platform::pc98_key_name(rows[i].keys[k])) == pc98_key) return utf8(rows[i].action);
    }
  }
  return "";
}

}  // namespace test
