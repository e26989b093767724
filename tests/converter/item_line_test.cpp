// Item lines split at 0x01.
#include "converter/item_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The line is taken by value because split_item_line gets a writable pointer into it; the fields
// are copied out before it goes away.
std::vector<std::string> split(std::string line) {
  char* fields[2];
  int n = converter::split_item_line(line.data(), fields, 2);
  return std::vector<std::string>(fields, fields + n);
}

using Fields = std::vector<std::string>;

// Runs of 0x01 count as one separator, blanks before a field are skipped, and a third field is
// dropped. Literals are broken after \x01 because a hex escape would swallow a following hex digit
// such as the c of "command".
TEST(ItemLine, Fields) {
  struct Case {
    std::string line;
    Fields fields;
  } cases[] = {
      {"Header\x01" "command", {"Header", "command"}},
      {"  Header\x01   cd \\games", {"Header", "cd \\games"}},
      {"A\x01\x01\x01" "B", {"A", "B"}},
      {"A\x01" "B\x01" "C", {"A", "B"}},
      {"\x81\x01" "X\x01" "cmd", {"\x81\x01" "X", "cmd"}},      // 0x01 after a lead byte is no separator
      {"\x93\xfa\x01" "cmd", {"\x93\xfa", "cmd"}},
      {"OnlyHeader", {"OnlyHeader"}},
      {"", {}},
      {"   ", {}},
      {"\x01" "cmd", {"cmd"}},
      {"H\x01\x81", {"H", "\x81"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.fields) << c.line;
}

}  // namespace
