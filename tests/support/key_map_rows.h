// The key map in force (what F12 would show) as text, for tests that check
// what a program says its keys do in the mode it is in.
#pragma once

#include <string>
#include <vector>

namespace test {

// The shown rows as "PC key | PC-98 key | what it does" in UTF-8, the key
// names of a row joined with ", " as the key map draws them.
std::vector<std::string> key_map_rows();
// The key map's title (UTF-8).
std::string key_map_title();
// The text of the row that names the PC-98 key (as key_map_rows writes
// it, "f1", "SHIFT+f6", "ROLL UP"), or "" when no row does.
std::string key_map_action(const std::string& pc98_key);

}  // namespace test
